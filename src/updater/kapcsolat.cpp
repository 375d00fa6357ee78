/*
 * Runs update-server transfers over one libcurl handle kept for the life of the object, so later
 * transfers can reuse the open connection. Each of szoveg, meret and letoltes goes the same way:
 * clear the error buffer, let kapcsolat_alapok reset the handle and set the shared options, add
 * callbacks with a KapcsolatCel on the stack, perform, and hand the result code to atvitel_vege,
 * which turns it into an Atvitel. The handle and the error buffer are shared without a lock, so
 * one object must run one transfer at a time.
 */
#include "updater/kapcsolat.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace ber::updater {

namespace {

std::once_flag curl_indult;

struct KapcsolatCel {
    std::string* szoveg = nullptr;
    std::size_t legfeljebb = 0;
    std::FILE* fajl = nullptr;
    bool tul_hosszu = false;
    const Haladas* haladas = nullptr;
};

// The return value tells libcurl how many bytes were taken; anything other than len ends the
// transfer with a write error, which is how both the size limit and a full disk stop it. With
// neither target set the bytes count as taken and are dropped.
std::size_t kapcsolat_iras(char* p, std::size_t size, std::size_t n, void* ud) {
    auto* c = static_cast<KapcsolatCel*>(ud);
    const std::size_t len = size * n;
    if (c->szoveg) {
        // Checked before the append, so the text never grows past the limit: with 1048000 bytes
        // held, a limit of 1048576 and a piece of 1000, the piece is refused whole and the 1048000
        // stay in the caller's string.
        if (c->szoveg->size() + len > c->legfeljebb) {
            c->tul_hosszu = true;
            return 0;  // ends the transfer
        }
        c->szoveg->append(p, len);
        return len;
    }
    if (c->fajl) return std::fwrite(p, 1, len, c->fajl);
    return len;
}

int kapcsolat_haladas(void* ud, curl_off_t osszes, curl_off_t kesz, curl_off_t, curl_off_t) {
    auto* c = static_cast<KapcsolatCel*>(ud);
    // libcurl passes the total first, while Haladas takes the bytes done first. The second test
    // guards against the default empty function, whose call would throw.
    if (c->haladas && *c->haladas) (*c->haladas)(kesz, osszes);
    return 0;
}

Atvitel::Eredmeny besorolas(CURLcode rc) {
    switch (rc) {
        case CURLE_OK:
            return Atvitel::Eredmeny::Rendben;
        // A protocol outside the allowed list ends here too, so a plain HTTP server address is
        // reported as no connection.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_LOGIN_DENIED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_USE_SSL_FAILED:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_ACCEPT_FAILED:
            return Atvitel::Eredmeny::NincsKapcsolat;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return Atvitel::Eredmeny::NincsFajl;
        default:
            return Atvitel::Eredmeny::Megszakadt;
    }
}

}  // namespace

struct Kapcsolat::Belso {
    CURL* curl = nullptr;
    char hiba[CURL_ERROR_SIZE] = {};
};

Kapcsolat::Kapcsolat(Beallitasok b) : b_(std::move(b)), d_(std::make_unique<Belso>()) {
    std::call_once(curl_indult, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    d_->curl = curl_easy_init();
}

Kapcsolat::~Kapcsolat() {
    if (d_->curl) curl_easy_cleanup(d_->curl);
}


namespace {

// The options every transfer shares; the target and the callbacks are set
// by the caller.
void kapcsolat_alapok(CURL* c, const Beallitasok& b, const std::string& url, char* hiba) {
    // Drops the options of the previous transfer, such as the NOBODY of meret, which would leave a
    // following letoltes with an empty file. Open connections survive the reset.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, hiba);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only what an update server speaks: no file://, no plain HTTP, and no
    // redirect to either.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // Without this the body of a 404 page would arrive as the file's content with CURLE_OK.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // FTP: passive mode; TLS whenever the server offers it (explicit FTPS),
    // with the certificate checked like any other. A stored password goes
    // over TLS only: a server without it is left before the login, so the
    // password never crosses the line in clear. Anonymous access has no
    // secret to keep and may stay plain.
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(b.jelszo.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!b.tanusitvany.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, b.tanusitvany.c_str());
    if (!b.felhasznalo.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, b.felhasznalo.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, b.jelszo.c_str());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, b.kapcsolodasi_ido);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, b.kapcsolodasi_ido);
    if (b.atviteli_ido > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, b.atviteli_ido);
    // A line that goes quiet ends the transfer instead of hanging it.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
}

Atvitel atvitel_vege(CURLcode rc, const char* hiba, const KapcsolatCel& cel) {
    Atvitel a;
    // Looked at first, because the refused piece reaches rc as a plain write error, whose text
    // would not tell the user about the length.
    if (cel.tul_hosszu) {
        a.eredmeny = Atvitel::Eredmeny::Megszakadt;
        a.hiba = "a fájl a vártnál hosszabb";
        return a;
    }
    a.eredmeny = besorolas(rc);
    if (rc == CURLE_USE_SSL_FAILED) {
        // Only TLS required fails so: a password is set.
        a.titkositas_nelkul = true;
        a.hiba = kTitkositasNelkulUzenet;
        return a;
    }
    if (rc != CURLE_OK) a.hiba = (hiba && *hiba) ? hiba : curl_easy_strerror(rc);
    return a;
}

}  // namespace

Atvitel Kapcsolat::szoveg(const std::string& fajl, std::string& ki, std::size_t legfeljebb) {
    ki.clear();
    d_->hiba[0] = 0;
    kapcsolat_alapok(d_->curl, b_, b_.url(fajl), d_->hiba);
    KapcsolatCel cel;
    cel.szoveg = &ki;
    cel.legfeljebb = legfeljebb;
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, kapcsolat_iras);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &cel);
    const CURLcode rc = curl_easy_perform(d_->curl);
    return atvitel_vege(rc, d_->hiba, cel);
}

Atvitel Kapcsolat::meret(const std::string& fajl, std::int64_t& ki) {
    ki = -1;
    d_->hiba[0] = 0;
    kapcsolat_alapok(d_->curl, b_, b_.url(fajl), d_->hiba);
    curl_easy_setopt(d_->curl, CURLOPT_NOBODY, 1L);
    KapcsolatCel cel;
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, kapcsolat_iras);
    // Without a write function libcurl prints what it receives to standard output; this target
    // without a string or a file swallows it.
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &cel);
    const CURLcode rc = curl_easy_perform(d_->curl);
    if (rc == CURLE_OK) {
        curl_off_t n = -1;
        if (curl_easy_getinfo(d_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n) == CURLE_OK) ki = n;
    }
    return atvitel_vege(rc, d_->hiba, cel);
}

Atvitel Kapcsolat::letoltes(const std::string& fajl, const std::filesystem::path& cel_fajl, const Haladas& haladas) {
    d_->hiba[0] = 0;
    KapcsolatCel cel;
    cel.fajl = std::fopen(cel_fajl.c_str(), "wb");
    if (!cel.fajl) {
        Atvitel a;
        a.eredmeny = Atvitel::Eredmeny::Megszakadt;
        a.hiba = "a(z) " + cel_fajl.string() + " fájl nem hozható létre";
        return a;
    }
    cel.haladas = &haladas;
    kapcsolat_alapok(d_->curl, b_, b_.url(fajl), d_->hiba);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEFUNCTION, kapcsolat_iras);
    curl_easy_setopt(d_->curl, CURLOPT_WRITEDATA, &cel);
    curl_easy_setopt(d_->curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(d_->curl, CURLOPT_XFERINFOFUNCTION, kapcsolat_haladas);
    curl_easy_setopt(d_->curl, CURLOPT_XFERINFODATA, &cel);
    CURLcode rc = curl_easy_perform(d_->curl);
    // Buffered bytes may reach the disk only now, so a full disk can show here after a transfer
    // that went well. An earlier error is kept, as it is the cause.
    if (std::fflush(cel.fajl) != 0 && rc == CURLE_OK) rc = CURLE_WRITE_ERROR;
    std::fclose(cel.fajl);
    return atvitel_vege(rc, d_->hiba, cel);
}

}  // namespace ber::updater
