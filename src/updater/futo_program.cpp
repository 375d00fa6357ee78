/*
 * Finds out whether the main program runs on a working directory and asks it to close. A lock on
 * the marker file tells whether it runs, and a local socket carries the request, which gets no
 * reply: the asking side watches the lock until it is free or time runs out. Both sides derive the
 * socket name from the directory, so they must compute it in the same way.
 */
#include "updater/futo_program.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <thread>

#include "shell/run_marker.hpp"
#include "updater/alairas.hpp"

namespace ber::updater {

namespace fs = std::filesystem;

namespace {
// The newline belongs to the request: the receiver waits for a whole line, and readLine keeps the
// newline in the text it compares.
constexpr char kBezarasKeres[] = "bezaras\n";
}

std::string bezaras_csatorna(const fs::path& munka) {
    std::error_code ec;
    // Resolves links and relative parts, so different spellings of one directory lead to the same
    // name.
    fs::path p = fs::weakly_canonical(munka, ec);
    if (ec) p = fs::absolute(munka);
    const std::string s = p.string();
    unsigned char h[8];
    if (sodium_init() < 0) throw std::runtime_error("A titkosító könyvtár nem indult el.");
    // Eight bytes of hash become 16 hex digits, which keeps the socket name short however long the
    // path is. The user id separates users working in the same directory.
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(s.data()), s.size(), nullptr, 0);
    return "ber-" + std::to_string(::getuid()) + "-" + hex(h, sizeof h);
}

bool program_fut(const fs::path& munka) {
    const fs::path jelzo = munka / shell::FutasJelzo::kFajlnev;
    // A marker that is missing, unreadable or a symbolic link counts as not running.
    const int fd = ::open(jelzo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // The lock decides, not the file's existence: the system drops a lock when its holder ends, so
    // a marker left after a crash does not count. LOCK_NB makes a held lock fail at once instead
    // of waiting.
    const bool fut = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // also releases the lock just taken
    return fut;
}

bool program_bezarasa(const fs::path& munka, std::chrono::milliseconds varakozas, const std::function<void()>& kozben) {
    if (!program_fut(munka)) return true;
    {
        QLocalSocket s;
        s.connectToServer(QString::fromStdString(bezaras_csatorna(munka)));
        // A failed connection is not an error, because the program may be ending already; the wait
        // below runs either way.
        if (s.waitForConnected(2000)) {
            s.write(kBezarasKeres);
            s.waitForBytesWritten(2000);
            s.disconnectFromServer();
        }
    }
    const auto hatarido = std::chrono::steady_clock::now() + varakozas;
    while (std::chrono::steady_clock::now() < hatarido) {
        if (!program_fut(munka)) return true;
        // Called about every 50 ms on the calling thread, so a slow callback lengthens the wait.
        if (kozben) kozben();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Catches a program that ended during the last sleep, or a waiting time of zero.
    return !program_fut(munka);
}

BezarasFigyelo::BezarasFigyelo(const fs::path& munka, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    const QString nev = QString::fromStdString(bezaras_csatorna(munka));
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a program that ended abnormally.
    QLocalServer::removeServer(nev);
    // A failure here does not throw; figyel() then returns false and no request can arrive.
    if (!server_->listen(nev)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            auto olvas = [this, s] {
                // A partial line stays in the buffer until readyRead brings the rest. Other text
                // is read and ignored.
                if (s->canReadLine() && s->readLine() == kBezarasKeres) emit bezaras_kerve();
            };
            connect(s, &QLocalSocket::readyRead, this, olvas);
            olvas();  // what arrived with the connection
        }
    });
}

bool BezarasFigyelo::figyel() const { return server_->isListening(); }

}  // namespace ber::updater
