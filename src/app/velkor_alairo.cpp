// ber-alairo: the maker's signing tool for what the update server offers.
//   ber-alairo kulcspar TITKOS.kulcs      a new key pair; the public key (hex) goes to standard output,
//                                         for the build's BER_FRISSITES_KULCS
//   ber-alairo alair TITKOS.kulcs FÁJL... writes FÁJL.sig beside each file
//   ber-alairo ellenoriz KULCS FÁJL       checks FÁJL against FÁJL.sig and the public key (hex)
// The secret key file is written for its owner alone and belongs on the
// maker's signing machine, never on the server.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <iterator>

#include "updater/alairas.hpp"
#include "updater/beallitasok.hpp"

namespace {

std::string alairo_olvas(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("nem olvasható: " + p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int alairo_hasznalat() {
    std::cerr << "Használat: ber-alairo kulcspar TITKOS | alair TITKOS FÁJL... | ellenoriz KULCS FÁJL\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ber::updater;
    if (argc < 3) return alairo_hasznalat();
    const std::string cmd = argv[1];
    try {
        if (cmd == "kulcspar" && argc == 3) {
            NyilvanosKulcs pk;
            TitkosKulcs sk;
            kulcspar(pk, sk);
            ::umask(077);
            std::ofstream f(argv[2], std::ios::trunc);
            f << hex(sk.data(), sk.size()) << "\n";
            if (!f.flush()) throw std::runtime_error(std::string("nem írható: ") + argv[2]);
            std::cout << hex(pk.data(), pk.size()) << "\n";
            return 0;
        }
        if (cmd == "alair" && argc >= 4) {
            std::string h = alairo_olvas(argv[2]);
            while (!h.empty() && (h.back() == '\n' || h.back() == '\r')) h.pop_back();
            const TitkosKulcs sk = titkos_kulcs_hexbol(h);
            for (int i = 3; i < argc; ++i) {
                std::ofstream s(std::string(argv[i]) + kAlairasUtotag, std::ios::binary | std::ios::trunc);
                s << alairas_keszitese(alairo_olvas(argv[i]), sk);
                if (!s.flush()) throw std::runtime_error(std::string("nem írható: ") + argv[i] + kAlairasUtotag);
            }
            return 0;
        }
        if (cmd == "ellenoriz" && argc == 4) {
            const bool jo = alairas_ervenyes(alairo_olvas(argv[3]), alairo_olvas(std::string(argv[3]) + kAlairasUtotag),
                                             nyilvanos_kulcs_hexbol(argv[2]));
            std::cout << (jo ? "Az aláírás érvényes.\n" : "Az aláírás HIBÁS.\n");
            return jo ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "ber-alairo: " << e.what() << "\n";
        return 1;
    }
    return alairo_hasznalat();
}
