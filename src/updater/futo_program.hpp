#pragma once
// The main program running on a working directory, and how the updater asks
// it to close. The running program holds the lock of the working
// directory's marker "befejezes.txt"; it also listens on a local socket of
// this user named after the working directory, and closes in order (asking
// about unsaved changes as at any exit) when the updater asks. Nothing ever
// ends a process: another user's program, or a copy on another working
// directory, is never touched.
#include <QObject>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QLocalServer;

namespace ber::updater {

// The local socket's name for a working directory (this user only).
std::string bezaras_csatorna(const std::filesystem::path& munka);

// Whether a main program holds the working directory's marker.
bool program_fut(const std::filesystem::path& munka);

// Asks the main program running on `munka` to close and waits up to
// `varakozas` until it has. `kozben` runs between the checks (the window
// repaints). True when no main program runs on `munka` any more.
bool program_bezarasa(const std::filesystem::path& munka, std::chrono::milliseconds varakozas,
                      const std::function<void()>& kozben = {});

// The main program's side: listens for the request and signals it.
class BezarasFigyelo : public QObject {
    Q_OBJECT
public:
    explicit BezarasFigyelo(const std::filesystem::path& munka, QObject* parent = nullptr);
    bool figyel() const;

signals:
    void bezaras_kerve();

private:
    QLocalServer* server_;
};

}  // namespace ber::updater
