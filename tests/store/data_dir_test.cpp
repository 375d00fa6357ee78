/*
 * Exercises the data directory against real files in temporary directories: locking, commit and
 * rollback, recovery through the journal, savepoints, and batches of new files. Typically
 * make_table commits a starting table, a DataDir changes it in memory, and commit carries the
 * change to disk, where the test reads it back. Interrupted commits come from CrashAt, whose hook
 * throws at a named stage; the DataDir is then destroyed and the next one opened has to settle
 * what the journal holds. The hook and its stage are shared by the whole process, so the tests
 * that set them put both back to null. Scopes matter as well, because a directory takes one writer
 * at a time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>

#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "store/journal.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::store;

namespace {

// Commits a table of numbered records through a DataDir of its own, which is closed on return so
// the test can open the directory for writing. Numbering starts at 1 while records count from 0,
// so record 1 reads "tétel 2".
void make_table(const std::filesystem::path& dir, const std::string& name, int rows) {
    DataDir d(dir);
    DbfTable& t = d.create_table(name, template_image(TableId::Csoporto));
    for (int i = 0; i < rows; ++i) {
        const auto r = t.append();
        t.set_number(r, "kod", i + 1);
        t.set_text(r, "megnevezes", "tétel " + std::to_string(i + 1));
    }
    d.commit();
}

// Stands in for a killed process: the commit calls the hook with the name of each stage it
// reaches, and an exception at the chosen one leaves the disk as it was at that moment.
struct CrashAt {
    static inline const char* stage = nullptr;
    static void hook(const char* s) {
        // A null stage lets all commits through; it is tested first because a std::string must not
        // be compared with a null pointer.
        if (stage && std::string(s) == stage) throw std::runtime_error("simulated crash");
    }
};

}  // namespace

TEST(DataDir, FindsTablesWhateverTheCaseOfTheirNames) {
    test::TempDir dir;
    make_table(dir.path(), "CSOPORTO.DBF", 2);
    DataDir d(dir.path());
    EXPECT_TRUE(d.exists("csoporto.dbf"));
    DbfTable& t = d.table("csoporto.dbf");
    t.set_text(0, "megnevezes", "új");
    d.commit();
    // On a file system that tells case apart, a commit under the asked-for name would leave a
    // second table beside the original.
    EXPECT_FALSE(std::filesystem::exists(dir / "csoporto.dbf")) << "writes go to the existing file";
    EXPECT_EQ(DbfTable::load(dir / "CSOPORTO.DBF").text(0, "megnevezes"), "új");
}

TEST(DataDir, OneWriterPerDirectory) {
    test::TempDir dir;
    DataDir first(dir.path());
    // The lock counts within one process too: the first DataDir is still open here. A reader may
    // open beside it.
    EXPECT_THROW(DataDir second(dir.path()), LockedError);
    DataDir reader(dir.path(), DataDir::Mode::ReadOnly);
    EXPECT_TRUE(reader.read_only());
    // The refusal comes from the call itself, before any commit is tried.
    EXPECT_THROW(reader.replace_file("x.txt", "x"), Refusal);
}

TEST(DataDir, RollbackForgetsEverything) {
    test::TempDir dir;
    make_table(dir.path(), "csoporto.dbf", 2);
    DataDir d(dir.path());
    d.table("csoporto.dbf").set_text(0, "megnevezes", "változott");
    d.table("csoporto.dbf").append();
    d.rollback();
    EXPECT_EQ(d.table("csoporto.dbf").text(0, "megnevezes"), "tétel 1");
    EXPECT_EQ(d.table("csoporto.dbf").size(), 2u);
}

// A screen's grid keeps the table it shows; a refused operation (rolled
// back), a replaced or a recreated file must not free it under the grid.
TEST(DataDir, TablesHandedOutOutliveRollbackAndReplacement) {
    test::TempDir dir;
    make_table(dir.path(), "csoporto.dbf", 2);
    DataDir d(dir.path());
    const DbfTable& shown = d.table("csoporto.dbf");
    // The exception passes through update to the caller, and by then the appended record and the
    // changed text are already undone.
    EXPECT_THROW(d.update([&] {
        d.table("csoporto.dbf").append();
        d.table("csoporto.dbf").set_text(0, "megnevezes", "félbehagyott");
        throw Refusal("elutasítva");
    }),
                 Refusal);
    // Addresses are compared on purpose: a grid holding the reference has to see the restored
    // contents without asking for the table again.
    EXPECT_EQ(&d.table("csoporto.dbf"), &shown) << "the same object, read again";
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.text(0, "megnevezes"), "tétel 1");

    // Replacing gives the name a new table object at once, while the old one lives on with its two
    // records for whoever still holds it.
    d.replace_file("csoporto.dbf", template_image(TableId::Csoporto));
    EXPECT_EQ(shown.size(), 2u) << "the old contents stay readable";
    EXPECT_EQ(d.table("csoporto.dbf").size(), 0u);
    // Drops the replacement that was never committed, so the next two calls start from the table
    // on disk.
    d.rollback();
    d.create_table("csoporto.dbf", template_image(TableId::Csoporto));
    d.remove_file("csoporto.dbf");
    EXPECT_EQ(shown.text(1, "megnevezes"), "tétel 2");
}

TEST(DataDir, CommitOfSeveralTablesIsAllOrNothing) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 3);
    make_table(dir.path(), "b.dbf", 3);
    set_commit_hook(&CrashAt::hook);
    // Killed after the journal was written: the next opening finishes it.
    CrashAt::stage = "journal-written";
    {
        DataDir d(dir.path());
        d.table("a.dbf").set_text(1, "megnevezes", "A új");
        d.table("b.dbf").set_text(0, "megnevezes", "B új");
        EXPECT_THROW(d.commit(), std::runtime_error);
    }
    // The hook stays installed, but without a stage it no longer throws.
    CrashAt::stage = nullptr;
    // Loaded straight from the file, past DataDir, since opening the directory would already
    // finish the commit.
    EXPECT_EQ(DbfTable::load(dir / "a.dbf").text(1, "megnevezes"), "tétel 2") << "nothing applied before recovery";
    {
        DataDir d(dir.path());
        EXPECT_TRUE(d.recovered());
        EXPECT_EQ(d.table("a.dbf").text(1, "megnevezes"), "A új");
        EXPECT_EQ(d.table("b.dbf").text(0, "megnevezes"), "B új");
    }
    // A journal left in place would be applied again at a later opening.
    EXPECT_FALSE(std::filesystem::exists(dir / kJournalFileName));
    set_commit_hook(nullptr);
}

TEST(DataDir, TornJournalIsDiscarded) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 2);
    const std::string before = read_file(dir / "a.dbf");
    // Applied, this entry would overwrite 100 bytes of a.dbf from offset 40, so the comparison
    // with the earlier bytes would show it.
    const std::string journal =
        encode_journal({{JournalEntry::Op::Write, "a.dbf", 40, std::string(100, 'X')}});
    // Without its last five bytes the journal is incomplete, as after a crash while it was being
    // written.
    std::ofstream(dir / kJournalFileName, std::ios::binary) << journal.substr(0, journal.size() - 5);
    DataDir d(dir.path());
    EXPECT_FALSE(d.recovered());
    EXPECT_EQ(read_file(dir / "a.dbf"), before);
    EXPECT_FALSE(std::filesystem::exists(dir / kJournalFileName));
}

// One refused name makes decode_journal return nothing at all. The names try parent folders,
// absolute paths, a backslash, a second folder level, an empty last part and a leading dot.
TEST(Journal, RefusesNamesOutsideTheDirectory) {
    for (const char* name : {"../x.dbf", "/etc/passwd", "a\\b.dbf", "..", "doku/..", "doku/../../x", "doku/a/b.png",
                             "doku/", "/doku/x.png", "./x.png"}) {
        const std::string j = encode_journal({{JournalEntry::Op::Replace, name, 0, "x"}});
        EXPECT_FALSE(decode_journal(j)) << name;
    }
    // One folder down: a restore brings the documents back with the tables.
    const auto doku = decode_journal(encode_journal({{JournalEntry::Op::Rename, "doku/1.png", 0, "~ber-doku-1.png"}}));
    ASSERT_TRUE(doku);
    EXPECT_EQ(doku->at(0).file, "doku/1.png");
    // For SetSize the offset field carries the new file size, so 99 has to come back unchanged.
    const auto ok = decode_journal(encode_journal({{JournalEntry::Op::SetSize, "a.dbf", 99, ""}}));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at(0).offset, 99u);
}

TEST(DataDir, ChangingATableWithAProductionIndexDropsTheIndex) {
    test::TempDir dir;
    make_table(dir.path(), "levonaso.dbf", 1);
    {
        std::fstream f(dir / "levonaso.dbf", std::ios::in | std::ios::out | std::ios::binary);
        // Byte 28 of a DBF header is the flag for a production index; setting it to 1 makes the
        // table claim one.
        f.seekp(28);
        f.put('\x01');
    }
    // The index name differs from the table's in case, so it is found only if case is ignored.
    std::ofstream(dir / "LEVONASO.MDX") << "index";
    {
        DataDir d(dir.path());
        d.table("levonaso.dbf");
        d.commit();  // nothing changed: the index stays
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "LEVONASO.MDX"));
    {
        DataDir d(dir.path());
        // An index does not know about a record added without it, so the commit has to remove the
        // file and clear the flag together; a flag left at 1 would point to a missing index.
        d.table("levonaso.dbf").append();
        d.commit();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "LEVONASO.MDX"));
    EXPECT_EQ(DbfTable::load(dir / "levonaso.dbf").production_index_flag(), 0);
}

TEST(DataDir, LeftoverStagedFilesAreRemovedAtOpening) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 1);
    // A staged file without a journal belongs to no commit that could be finished, so opening
    // deletes it and keeps the table itself.
    std::ofstream(dir / (std::string(kStagedPrefix) + "a.dbf")) << "half-written new table";
    DataDir d(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(kStagedPrefix) + "a.dbf")));
    EXPECT_EQ(d.table("a.dbf").size(), 1u);
}

TEST(FileNames, NamesMadeFromStoredTextStayInsideTheirFolder) {
    using namespace std::string_literals;
    namespace fs = std::filesystem;
    const fs::path folder = "/adat/ceg/doku";
    // A null inside means the name has to be refused. The case with a NUL needs the s suffix: as a
    // plain literal it would end after the "a" and be an acceptable name.
    const struct { std::string name; const char* inside; } cases[] = {
        {"8000000008_3.pdf", "/adat/ceg/doku/8000000008_3.pdf"},
        {"kepek/logo.jpg", "/adat/ceg/doku/kepek/logo.jpg"},
        {"./a.pdf", "/adat/ceg/doku/a.pdf"},
        {"../../../Q_3.pdf", nullptr},
        {"a/../../b.pdf", nullptr},
        {"..", nullptr},
        {"/tmp/x_3.pdf", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"a\0b.pdf"s, nullptr},
    };
    for (const auto& c : cases) {
        if (c.inside) {
            // Folders below and a leading "./" are allowed, and the path comes back normalized:
            // "./a.pdf" gives "/adat/ceg/doku/a.pdf". "a/../../b.pdf" is refused because it climbs
            // one level more than it went down.
            EXPECT_EQ(inside_folder(folder, c.name, "bérjegyzék PDF"), fs::path(c.inside)) << c.name;
            continue;
        }
        try {
            (void)inside_folder(folder, c.name, "bérjegyzék PDF");
            ADD_FAILURE() << c.name;
        } catch (const Refusal& e) {
            // The message has to say which kind of file was meant, which is the text handed in as
            // the last argument.
            EXPECT_NE(std::string(e.what()).find("bérjegyzék PDF"), std::string::npos) << e.what();
        }
    }
}

TEST(DataDir, ACommitThatCannotWriteEveryFileWritesNothing) {
    // The second table of the commit, or the directory the journal goes in.
    for (const char* read_only : {"b.dbf", ""}) {
        // The empty string stands for the directory itself.
        SCOPED_TRACE(*read_only ? read_only : "the directory");
        test::TempDir dir;
        make_table(dir.path(), "a.dbf", 2);
        make_table(dir.path(), "b.dbf", 2);
        DataDir d(dir.path());
        // Three kinds of change wait in one commit: a record changed in place, a record added and
        // a new table.
        d.table("a.dbf").set_text(0, "megnevezes", "új");
        d.table("b.dbf").append();
        d.create_table("c.dbf", template_image(TableId::Csoporto));
        // Taken after the changes but before the commit, so it also holds whatever files the open
        // DataDir itself keeps.
        const auto before = test::snapshot(dir.path());
        {
            // The mark lasts until the end of this block; it has to be gone before the second
            // commit below.
            test::ReadOnlyMark mark(*read_only ? dir / read_only : dir.path());
            try {
                d.commit();
                ADD_FAILURE() << "committed into a read-only file";
            } catch (const Refusal& e) {
                const std::string named = *read_only ? read_only : dir.path().string();
                EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
            }
            // Even a.dbf, which could have been written, is untouched, and no journal or staged
            // file has been left.
            EXPECT_EQ(test::snapshot(dir.path()), before);
        }
        // Nothing waits to be finished: the same change commits once the file
        // can be written.
        d.commit();
        EXPECT_EQ(DbfTable::load(dir / "a.dbf").text(0, "megnevezes"), "új");
        // Two records and the one appended: the refused commit kept the pending changes in memory
        // and did not apply them twice.
        EXPECT_EQ(DbfTable::load(dir / "b.dbf").size(), 3u);
        EXPECT_TRUE(std::filesystem::exists(dir / "c.dbf"));
    }
}

TEST(DataDir, AReadOnlyDirectoryOpensForReadingWithoutALockFile) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 2);
    // make_table has left a lock file; with it removed, one found at the end could come only from
    // the openings below.
    std::filesystem::remove(dir / kLockFileName);
    test::ReadOnlyMark mark(dir.path());
    try {
        DataDir w(dir.path());
        ADD_FAILURE() << "a read-only directory was opened for writing";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.path().string()), std::string::npos) << e.what();
    }
    DataDir r(dir.path(), DataDir::Mode::ReadOnly);
    // A reader can learn that the directory does not accept writes without trying one.
    EXPECT_FALSE(r.writable());
    EXPECT_EQ(r.table("a.dbf").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / kLockFileName));
}

TEST(DataDir, AReaderSeesAnInterruptedCommitAsDoneWithoutWriting) {
    // Killed before the journal was applied, or after it was applied but
    // before it was removed: either way the reader sees the commit done.
    for (const char* stage : {"journal-written", "applied"}) {
        SCOPED_TRACE(stage);
        test::TempDir dir;
        make_table(dir.path(), "a.dbf", 3);
        make_table(dir.path(), "b.dbf", 3);
        make_table(dir.path(), "d.dbf", 1);
        set_commit_hook(&CrashAt::hook);
        CrashAt::stage = stage;
        {
            // One commit with four kinds of change: a text changed in place, an added record, a
            // new table and a removed file. The reader has to show all four.
            DataDir d(dir.path());
            d.table("a.dbf").set_text(1, "megnevezes", "A új");
            d.table("b.dbf").set_text(d.table("b.dbf").append(), "megnevezes", "B új");
            DbfTable& c = d.create_table("c.dbf", template_image(TableId::Csoporto));
            c.set_text(c.append(), "megnevezes", "C új");
            d.remove_file("d.dbf");
            EXPECT_THROW(d.commit(), std::runtime_error);
        }
        CrashAt::stage = nullptr;
        set_commit_hook(nullptr);
        // The state the crash left, journal included; the reader may use it but must not alter it.
        const auto before = test::snapshot(dir.path());
        {
            // No room to finish the commit (a full disk, a read-only folder).
            test::ReadOnlyMark mark(dir.path());
            DataDir r(dir.path(), DataDir::Mode::ReadOnly);
            // For a reader the commit counts as pending, since it is only seen as done;
            // recovered() is asked of the writer that really finishes it.
            EXPECT_TRUE(r.pending_commit());
            EXPECT_EQ(r.table("a.dbf").text(1, "megnevezes"), "A új");
            // A record the commit did not touch still shows its text from before.
            EXPECT_EQ(r.table("a.dbf").text(2, "megnevezes"), "tétel 3");
            ASSERT_EQ(r.table("b.dbf").size(), 4u);
            EXPECT_EQ(r.table("b.dbf").text(3, "megnevezes"), "B új");
            ASSERT_TRUE(r.exists("c.dbf"));
            EXPECT_EQ(r.table("c.dbf").text(0, "megnevezes"), "C új");
            // The removal is honoured as well, whether or not the file is still on disk at this
            // stage.
            EXPECT_FALSE(r.exists("d.dbf"));
            EXPECT_EQ(test::snapshot(dir.path()), before) << "the reader wrote";
        }
        // The next writer finishes the commit to the same state.
        DataDir w(dir.path());
        EXPECT_TRUE(w.recovered());
        EXPECT_EQ(w.table("a.dbf").text(1, "megnevezes"), "A új");
        EXPECT_EQ(w.table("b.dbf").size(), 4u);
        EXPECT_EQ(w.table("c.dbf").text(0, "megnevezes"), "C új");
        EXPECT_FALSE(w.exists("d.dbf"));
    }
}

TEST(DataDir, AReaderIgnoresATornJournal) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 2);
    const std::string journal =
        encode_journal({{JournalEntry::Op::Write, "a.dbf", 40, std::string(100, 'X')}});
    std::ofstream(dir / kJournalFileName, std::ios::binary) << journal.substr(0, journal.size() - 5);
    const auto before = test::snapshot(dir.path());
    DataDir r(dir.path(), DataDir::Mode::ReadOnly);
    // An incomplete journal is no commit, so the reader shows the table as it is on disk and
    // leaves the journal lying there; removing it takes a writer.
    EXPECT_FALSE(r.pending_commit());
    EXPECT_EQ(r.table("a.dbf").text(0, "megnevezes"), "tétel 1");
    EXPECT_EQ(test::snapshot(dir.path()), before);
}

TEST(DataDir, ACommitDoesNotWriteThroughLinksLeftUnderItsOwnFileNames) {
    test::TempDir dir;
    make_table(dir.path(), "a.dbf", 1);
    const auto other = dir / "masik.txt";
    std::ofstream(other) << "someone else's file";
    // Opened before the links are made, because opening deals with a leftover journal and staged
    // files itself.
    DataDir d(dir.path());
    // Left after the directory was opened: the journal and the staged copy
    // of a new table are written under names the program always uses.
    std::filesystem::create_symlink(other, dir / kJournalFileName);
    std::filesystem::create_symlink(other, dir / (std::string(kStagedPrefix) + "c.dbf"));
    d.table("a.dbf").append();
    d.create_table("c.dbf", template_image(TableId::Csoporto));
    d.commit();
    EXPECT_EQ(read_file(other), "someone else's file");
    // The table has to be a real file: a link renamed into place would send later writes to the
    // other file.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "c.dbf"));
    EXPECT_EQ(DbfTable::load(dir / "c.dbf").size(), 0u);
    EXPECT_EQ(DbfTable::load(dir / "a.dbf").size(), 2u);
}

// A savepoint undoes only what came after it: the changes before it are
// committed with the unit, the file bytes equal those of a unit that made
// only the earlier changes, whatever kind the later ones were.
TEST(DataDir, RollingBackToASavepointKeepsWhatCameBefore) {
    using Step = std::function<void(DataDir&)>;
    // The part that has to survive. The table starts with four records, so the appended one is
    // number 4, and the header, a text and a deletion mark are changed too.
    const Step before = [](DataDir& d) {
        DbfTable& t = d.table("csoporto.dbf");
        t.set_text(0, "megnevezes", "előtte");
        t.set_number(t.append(), "kod", 99);
        t.set_deleted(1, true);
    };
    // Each entry is one way to change the directory after the savepoint, run against a fresh copy,
    // so a failure names the kind of change that was not undone.
    const std::vector<std::pair<const char*, Step>> later = {
        {"changed records", [](DataDir& d) {
             DbfTable& t = d.table("csoporto.dbf");
             t.set_text(0, "megnevezes", "utána");
             t.set_deleted(2, true);
             t.set_number(3, "kod", 1234);
         }},
        {"appended records", [](DataDir& d) {
             DbfTable& t = d.table("csoporto.dbf");
             for (int i = 0; i < 50; ++i) t.set_number(t.append(), "kod", 500 + i);
             t.set_text(4, "megnevezes", "a hozzáfűzött után");  // the record appended before the savepoint
         }},
        {"a created table", [](DataDir& d) {
             DbfTable& u = d.create_table("uj.dbf", template_image(TableId::Csoporto));
             u.set_number(u.append(), "kod", 1);
         }},
        {"a replaced and a removed file", [](DataDir& d) {
             d.create_table("csoporto.dbf", template_image(TableId::Csoporto));
             d.remove_file("masik.dbf");
         }},
        {"a table first loaded after it", [](DataDir& d) {
             DbfTable& m = d.table("masik.dbf");
             m.set_text(0, "megnevezes", "utána");
             m.set_number(m.append(), "kod", 7);
         }},
    };
    auto bytes_of = [](const std::filesystem::path& p) { return read_file(p); };
    // The reference: the same starting tables with only the earlier changes committed.
    test::TempDir ref;
    make_table(ref.path(), "csoporto.dbf", 4);
    make_table(ref.path(), "masik.dbf", 2);
    {
        DataDir d(ref.path());
        before(d);
        // A DBF header stores the date of the last change, so both commits get the same fixed
        // date; otherwise a run over midnight could make the bytes differ.
        d.commit(Date{2026, 12, 18});
    }
    for (const auto& [what, step] : later) {
        test::TempDir dir;
        make_table(dir.path(), "csoporto.dbf", 4);
        make_table(dir.path(), "masik.dbf", 2);
        {
            DataDir d(dir.path());
            // Taken before the savepoint and used after going back to it, as a caller holding the
            // table would do.
            DbfTable& t = d.table("csoporto.dbf");
            before(d);
            d.savepoint();
            step(d);
            d.rollback_to_savepoint();
            EXPECT_EQ(&d.table("csoporto.dbf"), &t) << what << ": the table handed out is the one in use again";
            // Four records and the one appended before the savepoint.
            EXPECT_EQ(t.size(), 5u) << what;
            d.commit(Date{2026, 12, 18});
        }
        EXPECT_EQ(bytes_of(dir / "csoporto.dbf"), bytes_of(ref / "csoporto.dbf")) << what;
        // masik.dbf was not part of the earlier changes, so it must also be free of the step that
        // edited it and the one that removed it.
        EXPECT_EQ(bytes_of(dir / "masik.dbf"), bytes_of(ref / "masik.dbf")) << what;
        EXPECT_FALSE(std::filesystem::exists(dir / "uj.dbf")) << what;
    }
}

// A commit that mostly adds records writes them once, straight into the
// table, and journals what undoes the rest: interrupted anywhere, the next
// opening (and a reader before it) sees it wholly done when the added
// records are there whole, and wholly undone otherwise, byte for byte.
TEST(DataDir, AnInterruptedCommitOfAddedRecordsIsDoneOrUndoneWhole) {
    struct Case {
        const char* stage;
        bool lose_added;  // the added records never reached the disk (a power cut)
        bool done;
    };
    // The stage alone does not decide the outcome: "added" and "applied" each appear twice, done
    // when the added records are there and undone when they are lost.
    for (const Case c : {Case{"journal-written", false, false}, Case{"added", false, true},
                         Case{"applied", false, true}, Case{"added", true, false}, Case{"applied", true, false}}) {
        SCOPED_TRACE(std::string(c.stage) + (c.lose_added ? ", added records lost" : ""));
        test::TempDir dir;
        make_table(dir.path(), "a.dbf", 3);
        make_table(dir.path(), "b.dbf", 3);
        const std::string a0 = read_file(dir / "a.dbf"), b0 = read_file(dir / "b.dbf");
        set_commit_hook(&CrashAt::hook);
        CrashAt::stage = c.stage;
        {
            DataDir d(dir.path());
            d.table("a.dbf").set_text(1, "megnevezes", "A új");
            DbfTable& b = d.table("b.dbf");
            // A change to an old record of the same table: it is written in place, so undoing the
            // commit takes more than cutting off the added records.
            b.set_deleted(0, true);
            for (int i = 0; i < 40; ++i) b.set_text(b.append(), "megnevezes", "B új " + std::to_string(i));
            EXPECT_THROW(d.commit(Date{2026, 12, 18}), std::runtime_error);
        }
        CrashAt::stage = nullptr;
        set_commit_hook(nullptr);
        // The journal holds no copy of the added records.
        std::size_t record = 1;
        // A record is one byte for the deletion mark plus the lengths of its fields; the layout is
        // taken from the table as it was before the commit.
        const DbfTable before = DbfTable::parse("b.dbf", b0);
        for (const auto& f : before.fields()) record += static_cast<std::size_t>(f.length);
        // Half the size of the 40 added records is the bound: a journal holding a copy of them
        // would be larger.
        EXPECT_LT(std::filesystem::file_size(dir / kJournalFileName), 40 * record / 2);
        if (c.lose_added) {
            std::string b = read_file(dir / "b.dbf");
            // Keeps just 100 bytes past the old end, too few for 40 records, so opening has to
            // notice that they are not whole.
            b.resize(b0.size() + 100);
            std::ofstream(dir / "b.dbf", std::ios::binary | std::ios::trunc) << b;
        }
        // The same questions go to the reader and to the writer, so both have to settle the commit
        // the same way.
        const auto check = [&](DataDir& d) {
            const DbfTable& a = d.table("a.dbf");
            const DbfTable& b = d.table("b.dbf");
            EXPECT_EQ(a.text(1, "megnevezes"), c.done ? "A új" : "tétel 2");
            // 3 records and 40 added make 43, so the last one is record 42 with the text of i =
            // 39.
            ASSERT_EQ(b.size(), c.done ? 43u : 3u);
            EXPECT_EQ(b.is_deleted(0), c.done);
            if (c.done) {
                EXPECT_EQ(b.text(42, "megnevezes"), "B új 39");
            }
        };
        {
            // The reader comes first, because the writer removes the journal and nothing would be
            // left to interpret.
            DataDir r(dir.path(), DataDir::Mode::ReadOnly);
            check(r);
        }
        {
            DataDir w(dir.path());
            // recovered() reports a commit that was finished; one that was undone does not count.
            EXPECT_EQ(w.recovered(), c.done);
            check(w);
        }
        EXPECT_FALSE(std::filesystem::exists(dir / kJournalFileName));
        if (!c.done) {
            // Equal texts would not be enough: header, deletion marks and file length have to be
            // back as well.
            EXPECT_EQ(read_file(dir / "a.dbf"), a0);
            EXPECT_EQ(read_file(dir / "b.dbf"), b0);
        }
    }
}

// ---- A batch of new files ------------------------------------------------------

namespace {

// Lists subfolders too, and sorts because a directory iterator gives its entries in no fixed
// order.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The size limit of files this process writes, for the test's length: a
// write past it fails (EFBIG) after a part of it was written.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
        // the write fail with an error the store can handle.
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights.
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    // The limit goes back before the signal handler, so the signal is not active while the low
    // limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }

private:
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
};

}  // namespace

TEST(FileBatch, EveryFileCompleteUnderItsNameAndNoTemporaryLeft) {
    test::TempDir dir;
    std::ofstream(dir / "b.pdf") << "earlier copy";
    FileBatch batch(dir.path());
    // Large enough that a partly written copy would differ from it plainly.
    const std::string big(200'000, 'x');
    EXPECT_TRUE(batch.add(dir / "a.pdf", "first"));
    EXPECT_TRUE(batch.add(dir / "b.pdf", big));
    EXPECT_TRUE(batch.add(dir / "c.pdf", ""));
    // Nothing is under a final name before the commit.
    EXPECT_EQ(read_file(dir / "b.pdf"), "earlier copy");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.pdf"));

    const auto r = batch.commit();
    EXPECT_TRUE(r.failed.empty());
    // Files are reported in the order they were added, the replaced b.pdf among them.
    EXPECT_EQ(r.filed, (std::vector<std::filesystem::path>{dir / "a.pdf", dir / "b.pdf", dir / "c.pdf"}));
    EXPECT_EQ(read_file(dir / "a.pdf"), "first");
    EXPECT_EQ(read_file(dir / "b.pdf"), big);
    EXPECT_EQ(read_file(dir / "c.pdf"), "");
    // Temporary files would show up in this list, which is why the whole directory is compared.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
}

TEST(FileBatch, AFailureInTheMiddleLeavesNoPartOfAFileUnderItsName) {
    test::TempDir dir;
    std::ofstream(dir / "nagy.pdf") << "earlier copy";
    // The folder has something in it, and a file cannot be renamed onto a folder.
    std::filesystem::create_directories(dir / "mappa.pdf" / "benne");  // a name that cannot be renamed onto
    {
        FileBatch batch(dir.path());
        {
            // The limit ends with this block, before the commit, so it affects the writing of the
            // contents and not the renaming.
            const FileSizeLimit limit(64 * 1024);
            EXPECT_TRUE(batch.add(dir / "elso.pdf", "first"));
            // 100,000 bytes go past the limit of 65,536. The failed file is reported at once by
            // the return value, and the batch goes on taking others.
            EXPECT_FALSE(batch.add(dir / "nagy.pdf", std::string(100'000, 'x')));  // cut off after 64 kB
            // Accepted here, because the contents go to a temporary file first; the folder gets in
            // the way only at the renaming.
            EXPECT_TRUE(batch.add(dir / "mappa.pdf", "renamed onto a folder"));
            EXPECT_TRUE(batch.add(dir / "utolso.pdf", "last"));
        }
        // One failure does not hold back the rest: the commit files what it can and lists both
        // kinds of failure, the one from adding and the one from renaming.
        const auto r = batch.commit();
        EXPECT_EQ(r.filed, (std::vector<std::filesystem::path>{dir / "elso.pdf", dir / "utolso.pdf"}));
        ASSERT_EQ(r.failed.size(), 2u);
        EXPECT_EQ(r.failed[0].target, dir / "nagy.pdf");
        EXPECT_EQ(r.failed[1].target, dir / "mappa.pdf");
        EXPECT_FALSE(r.failed[0].reason.empty());
    }
    EXPECT_EQ(read_file(dir / "nagy.pdf"), "earlier copy");
    EXPECT_EQ(read_file(dir / "elso.pdf"), "first");
    EXPECT_EQ(read_file(dir / "utolso.pdf"), "last");
    // The temporary files of the two failed entries have to be gone as well.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"elso.pdf", "mappa.pdf", "nagy.pdf", "utolso.pdf"}));

    // A batch dropped without a commit leaves nothing behind.
    {
        FileBatch batch(dir.path());
        EXPECT_TRUE(batch.add(dir / "elhagyott.pdf", "never committed"));
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"elso.pdf", "mappa.pdf", "nagy.pdf", "utolso.pdf"}));
}

// A part of this process with its own copy of the store (ber-cli's module)
// holds the directory's lock through a descriptor of its own: a change of
// ber1.ini made meanwhile knows the lock for its own process's by the
// holder's mark, while another process's lock is waited for and given up.
TEST(DirLock, AChangeKnowsItsOwnProcesssLockByTheHoldersMark) {
    test::TempDir dir;
    // flock belongs to the opened file, not to the process, so this descriptor shuts out the
    // store's own attempts just as another process would.
    const int fd = ::open((dir / kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // With its own process id in the file the lock is recognized and the change may go ahead;
    // process 1 is a different process, so that lock counts as foreign.
    for (const bool ours : {true, false}) {
        const std::string mark = ours ? std::to_string(::getpid()) : "1";
        // Emptied first, so that a shorter mark does not keep the last digits of a longer one.
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ASSERT_EQ(::pwrite(fd, mark.data(), mark.size(), 0), static_cast<ssize_t>(mark.size()));
        // The lock stays held in both rounds, so a foreign one cannot be obtained and null comes
        // back after the short 50 ms wait.
        EXPECT_EQ(DirLock::for_change(dir.path(), std::chrono::milliseconds(ours ? 3000 : 50)) != nullptr, ours);
    }
    ::close(fd);
    // A lock taken normally marks its holder.
    auto lock = DirLock::try_acquire(dir.path());
    ASSERT_TRUE(lock);
    EXPECT_EQ(read_file(dir / kLockFileName), std::to_string(::getpid()));
}
