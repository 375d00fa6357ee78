#pragma once
// A small employer for the maintenance tests: a working directory with one
// employer opened as the program opens it, and rows written straight into
// its tables.
#include <filesystem>
#include <memory>
#include <string>

#include "common/compounds.hpp"
#include "shell/employer_context.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/data_dir.hpp"
#include "test_support.hpp"

namespace ber::test {

struct CegFixture {
    TempDir work;
    std::filesystem::path dir;
    shell::EmployerContext ctx;
    RecordingMessenger msg{true};

    explicit CegFixture(const std::string& adoszam = "12345676-2-41", const std::string& nev = "Próba Kft.") {
        shell::prepare_workdir(work.path());
        shell::NewEmployer e;
        e.nev = nev;
        e.adoszam = adoszam;
        e.varos = "Győr";
        dir = shell::create_employer(work.path(), "ceg", e);
        nyit();
    }
    void nyit() {
        ctx = shell::EmployerContext{};
        ctx.munka_konyvtar = work.path();
        ctx.adat_konyvtar = dir;
        shell::file_nyitasok(ctx, msg);
    }
    store::DataDir& data() { return *ctx.data; }

    // An employee record with the given name and tax id; committed.
    void dolgozo(const std::string& csaladi, const std::string& uto, const std::string& adojel) {
        data().update([&] {
            auto& t = data().table("szemely.dbf");
            const auto r = t.append();
            t.set_text(r, "adojel", adojel);
            t.set_number(r, "sorsz", 1);
            t.set_text(r, "nev", join_name({csaladi, uto, ""}));
            t.set_number(r, "alkalmaz", 20);
        });
    }
};

}  // namespace ber::test
