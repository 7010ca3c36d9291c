// The archive over each kind of store (one instantiation per store; the
// same tests hold for every one), and what only the SQLite file can show.
#include "Archive.h"
#include "ArchiveLocation.h"
#include "ArchiveSchema.h"
#include "ImportNaming.h"
#include "SqliteStore.h"
#ifdef KOVRA_ARCHIVE_PG
#include "PgStore.h"
#include "PgTestDatabase.h"
#include "TestServer.h"
#endif

#include "Cp932Codec.h"
#include "ListingChanges.h"
#include "ListingLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace kovra;
using namespace kovra::archive;
namespace fs = std::filesystem;
using kovra::test::ListingLine;

// A kind of store: opens the store named `tag` (a second call reaches the
// same store), fresh for each test.  `ready` skips (or under CI fails) a
// test whose store's server is not there.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Store>(const std::string& tag)> open;
    std::function<void()> ready = [] {};
};

fs::path TestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        c = c == '/' ? '_' : c; // "Stores/ArchiveTest"
    return fs::temp_directory_path() / "kovra-archive-tests" / name;
}

const StoreKind kSqlite{"Sqlite", [](const std::string& tag) {
                            const fs::path dir = TestFolder();
                            fs::create_directories(dir);
                            return OpenSqliteStore((dir / (tag + ".sqlite")).string(), OpenMode::CreateWhenMissing);
                        }};

#ifdef KOVRA_ARCHIVE_PG
const kovra::testing::TestServer& Postgres()
{
    static const kovra::testing::TestServer server = kovra::testing::ReadTestServer(KOVRA_POSTGRES_STATE);
    return server;
}

// A database per test and tag, made afresh on the test's first open.
const StoreKind kPostgres{"Postgres",
                          [](const std::string& tag) {
                              const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
                              const std::string name = kovra::testing::PgDatabaseName(
                                  std::string(info->name()) + "_" + tag);
                              static std::set<std::string> made;
                              std::string uri = kovra::testing::PgUri(Postgres().address, name);
                              if (made.insert(name).second)
                                  uri = kovra::testing::FreshPgDatabase(Postgres().address, name);
                              return OpenPgStore(uri, OpenMode::CreateWhenMissing);
                          },
                          [] { KOVRA_REQUIRE_SERVER(Postgres()); }};
#endif

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

struct L {
    const char* number;
    int kind = 1;
    const char* price = "3980";
    const char* remark = "";
};

struct File {
    std::string bytes;
    TListingDocument doc;
};

File Make(const char* date, const std::vector<L>& listings)
{
    File f;
    std::string text = std::string("3,KOVRA,EXPORT,01,test,") + date + "\r\n";
    for (const L& l : listings)
        text += ListingLine().kind(l.kind, 1, 1).set(1, l.number).set(6, l.price).set(45, l.remark).str() + "\r\n";
    f.bytes = cp932::fromUtf8(text);
    EXPECT_TRUE(LoadListingBytes(f.doc, f.bytes, "t").ok());
    return f;
}

class ArchiveTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        GetParam().ready();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::remove_all(TestFolder());
        fs::create_directories(TestFolder()); // a server's tests keep their files here too
        std::string message;
        archive_ = Archive::Open(GetParam().open("main"), message);
        ASSERT_TRUE(archive_) << message;
    }
    ImportOutcome Import(const File& f, const char* name = "search_1.txt")
    {
        return archive_->importDocument(f.doc, Sha256(f.bytes), name);
    }
    std::unique_ptr<Archive> archive_;
};

TEST_P(ArchiveTest, ImportsCompareAsTheFilesDo)
{
    const File day1 = Make("261201", {{"A"}, {"B"}, {"C"}, {"D", 1, "1000"}, {"D", 1, "2000"}});
    const File day2 = Make("261202", {{"N"}, {"B", 2, "3900"}, {"A", 1, "3980", "x"}, {"D", 1, "2000"}, {"C", 1, "3700"}});
    ASSERT_EQ(Import(day1).status, ImportOutcome::Status::Imported);
    const ImportOutcome second = Import(day2);
    ASSERT_EQ(second.status, ImportOutcome::Status::Imported) << second.message;
    EXPECT_EQ(second.import.date, "2014-12-02");
    EXPECT_EQ(second.import.series, "search");
    EXPECT_EQ((std::array{second.newListings, second.goneListings, second.changedListings}), (std::array{1, 0, 3}));
    const ImportOutcome again = Import(day2, "other.txt");
    EXPECT_EQ(again.status, ImportOutcome::Status::Same);
    EXPECT_EQ(again.import.id, second.import.id);

    // The archive's findings are the files' findings, line for line.
    const auto stored = archive_->changes(std::nullopt, std::nullopt);
    ASSERT_TRUE(stored.ok()) << stored.message;
    const changes::Comparison direct = changes::Compare(day1.doc, day2.doc);
    ASSERT_EQ(stored.value->findings.size(), direct.findings.size());
    for (std::size_t n = 0; n < direct.findings.size(); ++n) {
        const changes::Finding& f = direct.findings[n];
        const TListingDocument& doc = f.newIndex >= 0 ? day2.doc : day1.doc;
        const ArchiveFinding& a = stored.value->findings[n];
        EXPECT_EQ(a.number, doc.ListingTable[static_cast<std::size_t>(f.newIndex >= 0 ? f.newIndex : f.oldIndex)].BukkennNum());
        EXPECT_EQ(a.kinds, f.kinds);
        EXPECT_EQ(a.fields, f.fields);
    }

    // An import read back is the file, each number once where it last stood.
    TListingDocument back;
    ASSERT_TRUE(archive_->loadImport(1, back).ok());
    ASSERT_EQ(back.ListingCount, 4);
    for (int f = 0; f < kFieldCount; ++f)
        EXPECT_EQ(back.ListingTable[3].field(f), day1.doc.ListingTable[4].field(f)) << kFieldNames[static_cast<std::size_t>(f)];
}

// An import's counts are what the changes from the import before it in its
// series find, whatever order the days came in, another search's among them.
TEST_P(ArchiveTest, ImportCountsAreTheChangesFromTheImportBefore)
{
    const File days[] = {Make("261201", {{"A"}, {"B"}, {"C"}}), Make("261202", {{"A", 1, "3780"}, {"B"}, {"N"}}),
                         Make("261203", {{"A"}, {"N", 2}, {"C"}, {"D"}})};
    const File other = Make("261202", {{"A", 1, "1"}, {"C"}});
    std::array order{0, 1, 2};
    int tag = 0;
    do {
        std::string message;
        const auto a = Archive::Open(GetParam().open("o" + std::to_string(++tag)), message);
        ASSERT_TRUE(a) << message;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const File& day = days[order[i]];
            const ImportOutcome r =
                a->importDocument(day.doc, Sha256(day.bytes), "search_" + std::to_string(order[i]) + ".txt");
            ASSERT_EQ(r.status, ImportOutcome::Status::Imported) << r.message;
            std::array counts{0, 0, 0};
            if (const auto c = a->changes(std::nullopt, r.import.id); c.ok()) {
                for (const ArchiveFinding& f : c.value->findings)
                    ++counts[f.kinds & changes::New ? 0 : f.kinds & changes::Gone ? 1 : 2];
            }
            EXPECT_EQ((std::array{r.newListings, r.goneListings, r.changedListings}), counts)
                << "day " << order[i] << " of order " << tag;
            if (i == 0) {
                ASSERT_EQ(a->importDocument(other.doc, Sha256(other.bytes), "other.txt").status,
                          ImportOutcome::Status::Imported);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_P(ArchiveTest, HistoryTellsEveryChangeInDateOrder)
{
    // Imported out of date order: the history goes by the files' dates.
    const File d3 = Make("261203", {{"A", 1, "3780"}});
    const File d1 = Make("261201", {{"A"}});
    const File d2 = Make("261202", {{"A"}, {"B"}});
    const File d4 = Make("261204", {{"A", 2, "3780"}});
    for (const File* f : {&d3, &d1, &d2, &d4})
        ASSERT_EQ(Import(*f).status, ImportOutcome::Status::Imported);
    const auto h = archive_->history("A");
    ASSERT_TRUE(h.ok()) << h.message;
    EXPECT_EQ(h.value->firstSeen, "2014-12-01");
    EXPECT_EQ(h.value->lastSeen, "2014-12-04");
    EXPECT_EQ(h.value->appearances, 4);
    ASSERT_EQ(h.value->changes.size(), 2u);
    EXPECT_EQ(h.value->changes[0].date, "2014-12-03");
    EXPECT_EQ(h.value->changes[0].finding.kinds, unsigned(changes::PriceChanged));
    EXPECT_EQ(h.value->changes[0].finding.newPrice, "3780万円");
    EXPECT_EQ(h.value->changes[1].finding.kinds, unsigned(changes::StatusChanged));
    EXPECT_FALSE(archive_->history("Z").ok());

    // The browser's columns for many listings at once.
    ASSERT_TRUE(archive_->addNote("A", "山田", "値下げ交渉中").ok());
    const auto s = archive_->summaries({"A", "B", "Z"});
    ASSERT_TRUE(s.ok()) << s.message;
    EXPECT_EQ((*s.value)[0].lastSeen, "2014-12-04");
    EXPECT_EQ((*s.value)[0].previousPrice, "3980万円");
    EXPECT_EQ((*s.value)[0].lastNote, "値下げ交渉中");
    EXPECT_EQ((*s.value)[1].firstSeen, "2014-12-02");
    EXPECT_EQ((*s.value)[1].previousPrice, "");
    EXPECT_EQ((*s.value)[2].firstSeen, "");
}

TEST_P(ArchiveTest, NotesAreKeptWithTheirAuthorAndTime)
{
    ASSERT_EQ(Import(Make("261201", {{"A"}})).status, ImportOutcome::Status::Imported);
    const auto t = Clock::from_time_t(1700000000);
    ASSERT_TRUE(archive_->addNote("A", "山田", "売主に電話", t).ok());
    ASSERT_TRUE(archive_->addNote("A", "佐藤", "内見\n予約", t + std::chrono::minutes(1)).ok());
    EXPECT_FALSE(archive_->addNote("Z", "山田", "x", t).ok());
    const auto notes = archive_->notes("A");
    ASSERT_TRUE(notes.ok());
    ASSERT_EQ(notes.value->size(), 2u);
    EXPECT_EQ((*notes.value)[0].writtenAt, LocalDateTime(t));
    EXPECT_EQ((*notes.value)[1].author, "佐藤");
    EXPECT_EQ((*notes.value)[1].text, "内見\n予約");
}

TEST_P(ArchiveTest, DamagedTextsAreToldNotTrusted)
{
    ASSERT_EQ(Import(Make("261201", {{"A"}})).status, ImportOutcome::Status::Imported);
    ASSERT_EQ(Import(Make("261202", {{"A", 1, "1"}})).status, ImportOutcome::Status::Imported);
    const auto other = GetParam().open("main");
    other->execute("UPDATE text_blocks SET texts = texts || texts");
    const auto changed = archive_->changes(std::nullopt, std::nullopt);
    EXPECT_FALSE(changed.ok());
    EXPECT_NE(changed.message.find("壊れて"), std::string::npos) << changed.message;
}

// Rows handed to a store in bulk come back as given, however many and
// however odd their values, and a row short of its values is refused.
// After an import the store's own numbering goes on after the ids the
// import gave (as a program that lets the store number its rows needs).
TEST_P(ArchiveTest, RowsInBulkComeBackAsGiven)
{
    struct Row {
        std::int64_t id;
        std::string text, bytes;
    };
    const std::string binary("\0\xff\x01'\\\n", 6);
    const Row kinds[] = {
        {-1, "", ""},
        {INT64_MAX, "価格 3980万円", binary},
        {INT64_MIN, "x'); DROP TABLE probe; --", std::string(3000, '\xfe')},
        {0, std::string(500, 'a'), "b"},
    };
    const auto store = GetParam().open("bulk");
    store->execute(SchemaText("CREATE TABLE probe (n BIGINT NOT NULL, t TEXT NOT NULL, b {bytes} NOT NULL)",
                              store->dialect()));
    // More rows than a statement or a flush holds.
    constexpr int kRows = 20000;
    auto sink = store->rowSink("probe", {"n", "t", "b"});
    for (int r = 0; r < kRows; ++r) {
        const Row& k = kinds[r % std::size(kinds)];
        sink->add(k.id == 0 ? r : k.id);
        sink->addText(k.text);
        sink->addBytes(k.bytes);
        if (r % 7000 == 6999)
            sink->flush();
    }
    EXPECT_EQ(sink->waiting(), static_cast<std::size_t>(kRows % 7000));
    sink->flush();
    EXPECT_EQ(sink->waiting(), 0u);
    auto q = store->prepare("SELECT n, t, b FROM probe");
    int count = 0;
    while (q->next()) {
        const std::int64_t n = q->integer(0);
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const Row& k) {
            return k.id == n || (k.id == 0 && std::string_view(k.text) == q->text(1));
        });
        ASSERT_NE(kind, std::end(kinds)) << n;
        EXPECT_EQ(q->text(1), kind->text);
        EXPECT_EQ(q->bytes(2), kind->bytes);
        ++count;
    }
    EXPECT_EQ(count, kRows);
    sink->add(1);
    EXPECT_THROW(sink->flush(), StoreError);

    ASSERT_EQ(Import(Make("261201", {{"A"}, {"B"}})).status, ImportOutcome::Status::Imported);
    const auto other = GetParam().open("main");
    auto add = other->prepare("INSERT INTO listings (number) VALUES ('C') RETURNING id");
    ASSERT_TRUE(add->next());
    EXPECT_EQ(add->integer(0), 3);
}

// A reader's queries all see the archive as it stood at its first one,
// whatever a writer commits meanwhile; the next reader sees the commit,
// and a reader that asked nothing leaves the store to the next writer.
TEST_P(ArchiveTest, AReaderSeesOneMomentThroughout)
{
    ASSERT_EQ(Import(Make("261201", {{"A"}})).status, ImportOutcome::Status::Imported);
    const auto reader = GetParam().open("main");
    auto count = [&] {
        auto q = reader->prepare("SELECT COUNT(*) FROM imports");
        EXPECT_TRUE(q->next());
        return q->integer(0);
    };
    reader->begin(false);
    reader->rollback();
    const int counts[] = {1, 1, 2}; // in the reader, after the import in it, in the next reader
    for (int step = 0; step < 3; ++step) {
        if (step != 1)
            reader->begin(false);
        EXPECT_EQ(count(), counts[step]) << step;
        if (step == 0)
            ASSERT_EQ(Import(Make("261202", {{"B"}})).status, ImportOutcome::Status::Imported);
        else
            reader->rollback();
    }
}

// A copy into every kind of store keeps the imports' ids, dates and series
// and the notes; a second copy adds nothing, a later note comes over alone,
// and a store that holds imports of its own is refused untouched.
TEST_P(ArchiveTest, CopiesKeepIdsAndAddNothingTwice)
{
    ASSERT_EQ(Import(Make("261202", {{"A"}, {"B"}}), "x_1.txt").status, ImportOutcome::Status::Imported);
    ASSERT_EQ(Import(Make("261201", {{"A", 2}, {"C"}}), "x_2.txt").status, ImportOutcome::Status::Imported);
    ASSERT_TRUE(archive_->addNote("A", "山田", "売主に電話").ok());
    std::vector<StoreKind> kinds{kSqlite};
#ifdef KOVRA_ARCHIVE_PG
    if (!Postgres().address.empty())
        kinds.push_back(kPostgres);
#endif
    auto listed = [](Archive& a) {
        std::string out;
        const auto imports = a.imports();
        for (const ImportRecord& i : *imports.value)
            out += std::to_string(i.id) + i.date + i.series + i.fileName + std::to_string(i.listings) + ";";
        return out;
    };
    for (const StoreKind& kind : kinds) {
        std::string message;
        const auto copy = Archive::Open(kind.open(std::string("copy") + kind.name), message);
        ASSERT_TRUE(copy) << message;
        struct Step {
            int imports, notes;
        };
        const int notes = static_cast<int>(archive_->notes("A").value->size());
        for (const Step want : {Step{2, notes}, Step{0, 0}}) {
            const CopyOutcome r = archive_->copyInto(*copy);
            ASSERT_TRUE(r.ok) << kind.name << ": " << r.message;
            EXPECT_EQ((std::array{r.imports, r.notes}), (std::array{want.imports, want.notes})) << kind.name;
        }
        EXPECT_EQ(listed(*copy), listed(*archive_)) << kind.name;
        EXPECT_EQ(copy->history("A").value->changes.size(), 1u) << kind.name;
        ASSERT_TRUE(archive_->addNote("A", "佐藤", "内見予約").ok());
        EXPECT_EQ(archive_->copyInto(*copy).notes, 1) << kind.name;
        EXPECT_EQ(copy->notes("A").value->size(), static_cast<std::size_t>(notes + 1)) << kind.name;
        // The copy's numbering goes on after the ids it was given.
        const File later = Make("261203", {{"D"}});
        const ImportOutcome added = copy->importDocument(later.doc, Sha256(later.bytes), "x_3.txt");
        ASSERT_EQ(added.status, ImportOutcome::Status::Imported) << added.message;
        EXPECT_EQ(added.import.id, 3) << kind.name;
        const auto foreign = Archive::Open(kind.open(std::string("foreign") + kind.name), message);
        ASSERT_EQ(foreign->importDocument(later.doc, Sha256(later.bytes + "x"), "y.txt").status,
                  ImportOutcome::Status::Imported);
        const CopyOutcome clash = archive_->copyInto(*foreign);
        EXPECT_FALSE(clash.ok);
        EXPECT_NE(clash.message.find("取り込み 1 は"), std::string::npos) << clash.message;
        EXPECT_EQ(foreign->imports().value->size(), 1u);
    }
}

// Read and written a run at a time, a file is stored as its whole document
// is, whatever the run's size: listings, repeated numbers, a late header
// and a bad line falling on either side of a run's edge.
TEST_P(ArchiveTest, ImportsAFileRunByRunAsAWhole)
{
    auto line = [](const char* number, const char* price = "3980") {
        return ListingLine().kind(1, 1, 1).set(1, number).set(6, price).str() + "\r\n";
    };
    const std::string head = "3,KOVRA,EXPORT,01,test,261202\r\n";
    const std::string bad = ListingLine().set(53, "x").str() + "\r\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"changed, then back to its stored texts", head + line("A", "1") + line("B") + line("A")},
        {"changed twice alike, a new number twice", head + line("A", "1") + line("N", "5") + line("A", "1") +
                                                        line("N", "6") + line("C", "2")},
        {"changed twice, differently", head + line("A", "1") + line("B", "2") + line("A", "2") + line("E") + line("E")},
        {"the last header counts", line("A") + head + line("B", "7") + "3,KOVRA,EXPORT,01,test,261209\r\n"},
        {"a bad line after runs were written", head + line("A", "1") + line("N") + line("A") + bad + line("B")},
        {"no listings", head},
    };
    const File day1 = Make("261201", {{"A"}, {"B"}, {"C"}, {"D"}});
    // Everything a reader of the archive can tell of it, and its versions.
    auto stored = [](Archive& a, Store& store, const ImportOutcome& r) {
        std::ostringstream out;
        out << int(r.status) << r.message << r.import.date << r.import.listings << r.newListings << r.goneListings
            << r.changedListings << ';';
        for (const std::string& n : r.duplicates)
            out << n << ',';
        const auto imports = a.imports();
        for (const ImportRecord& i : *imports.value)
            out << i.id << i.date << i.series << i.listings << ';';
        TListingDocument back;
        if (a.loadImport(2, back).ok())
            for (const TKovraDataClass& l : back.ListingTable)
                out << l.BukkennNum() << ' ' << l.field(Field::Kakaku) << '|';
        for (const char* n : {"A", "B", "C", "D", "E", "N"}) {
            const auto h = a.history(n);
            if (h.ok())
                for (const HistoryChange& c : h.value->changes)
                    out << n << c.date << c.finding.kinds << c.finding.newPrice << ';';
        }
        auto q = store.prepare("SELECT COUNT(*) FROM versions");
        q->next();
        out << " versions " << q->integer(0);
        if (store.isFile()) {
            auto dangling = store.prepare("PRAGMA foreign_key_check");
            EXPECT_FALSE(dangling->next()) << "a row the imports wrote refers to a row that is not there";
        }
        return out.str();
    };
    int tag = 0;
    for (const Case& c : cases) {
        const std::string bytes = cp932::fromUtf8(c.text);
        const fs::path path = TestFolder() / "search_2.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        TListingDocument doc;
        const LoadOutcome loaded = LoadListingFile(doc, path.string());
        std::string message;
        const auto wholeStore = GetParam().open("w" + std::to_string(++tag));
        const auto whole = Archive::Open(GetParam().open("w" + std::to_string(tag)), message);
        ASSERT_TRUE(whole) << message;
        ASSERT_EQ(whole->importDocument(day1.doc, Sha256(day1.bytes), "search_1.txt").status,
                  ImportOutcome::Status::Imported);
        // A file that does not load leaves the archive as it was, with the loader's word.
        ImportOutcome expected;
        expected.message = loaded.message;
        if (loaded.ok())
            expected = whole->importDocument(doc, Sha256(bytes), "search_2.txt");
        const std::string want = stored(*whole, *wholeStore, expected);
        for (const std::size_t runBytes : {std::size_t(1), std::size_t(700), std::size_t(1) << 20}) {
            const std::string name = "s" + std::to_string(tag) + "_" + std::to_string(runBytes);
            const auto store = GetParam().open(name);
            const auto streamed = Archive::Open(GetParam().open(name), message);
            ASSERT_TRUE(streamed) << message;
            ASSERT_EQ(streamed->importDocument(day1.doc, Sha256(day1.bytes), "search_1.txt").status,
                      ImportOutcome::Status::Imported);
            ImportOptions options;
            options.runBytes = runBytes;
            const ImportOutcome r = streamed->importFile(path.string(), options);
            EXPECT_EQ(stored(*streamed, *store, r), want) << c.what << ", runs of " << runBytes << " bytes";
        }
    }
}

// An archive made by the first schema opens, keeps what it held, and takes
// what later schemas added; one of a newer program is refused.
TEST_P(ArchiveTest, MigratesFromTheFirstSchemaAndRefusesANewer)
{
    {
        auto store = GetParam().open("first");
        Migrate(*store, 1);
        auto q = store->prepare("INSERT INTO imports (content_sha256, series, search_date, imported_at, file_name, "
                                "listing_count) VALUES ($1, 'old', '2014-12-01', '2014-12-01 09:00:00', 'old.txt', 0)");
        q->bindBytes(1, std::string(1, '\0'));
        q->next();
        ASSERT_FALSE(store->hasTable("notes"));
    }
    std::string message;
    const auto a = Archive::Open(GetParam().open("first"), message);
    ASSERT_TRUE(a) << message;
    const auto list = a->imports();
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value->size(), 1u);
    EXPECT_EQ(list.value->front().series, "old");
    const File f = Make("261202", {{"A"}});
    ASSERT_EQ(a->importDocument(f.doc, Sha256(f.bytes), "old_2.txt").status, ImportOutcome::Status::Imported);
    EXPECT_TRUE(a->addNote("A", "山田", "x").ok());

    GetParam().open("main")->execute("UPDATE archive_schema SET version = 99");
    EXPECT_FALSE(Archive::Open(GetParam().open("main"), message));
    EXPECT_NE(message.find("新しい版"), std::string::npos) << message;
}

#ifdef KOVRA_ARCHIVE_PG
const StoreKind kStores[] = {kSqlite, kPostgres};
#else
const StoreKind kStores[] = {kSqlite};
#endif
INSTANTIATE_TEST_SUITE_P(Stores, ArchiveTest, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An archive of a newer program, or a file that is no archive, is refused
// and left as it was.
TEST(SqliteArchive, RefusesWhatItCannotReadAndLeavesIt)
{
    const fs::path dir = fs::temp_directory_path() / "kovra-archive-tests" / "refuse";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string newer = (dir / "newer.sqlite").string(), text = (dir / "text.sqlite").string();
    {
        auto store = OpenSqliteStore(newer, OpenMode::CreateWhenMissing);
        Migrate(*store, LatestSchemaVersion());
        store->execute("UPDATE archive_schema SET version = 99; PRAGMA journal_mode = DELETE");
    }
    std::ofstream(text, std::ios::binary) << "3,KOVRA,EXPORT,01,test,261201\r\n";
    struct Case {
        std::string path;
        std::string_view reason;
    };
    for (const Case& c : {Case{newer, "新しい版"}, Case{text, "壊れている"}}) {
        const std::string before = Bytes(c.path);
        std::string message;
        EXPECT_FALSE(Archive::Open(c.path, OpenMode::CreateWhenMissing, message));
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(Bytes(c.path), before) << c.path;
        EXPECT_FALSE(fs::exists(c.path + "-wal")) << c.path;
    }
}

// A location names a server only as a URI libpq takes; its host is what a
// message names, and a password in it is found wherever it stands.
TEST(ArchiveLocation, ServerHostAndPassword)
{
    struct Case {
        const char* location;
        bool server;
        const char* host;
        bool password;
    };
    const Case cases[] = {
        {"postgresql://broker@office-db/kovra", true, "office-db", false},
        {"POSTGRES://office-db:5433/kovra", true, "office-db:5433", false},
        {"postgresql:///kovra?host=%2Frun%2Fpostgresql&user=broker", true, "/run/postgresql", false},
        {"postgresql://%2Ftmp%2Fpg/kovra", true, "/tmp/pg", false},
        {"postgresql:///kovra", true, "localhost", false},
        {"postgresql://broker:s3cret@office-db/kovra", true, "office-db", true},
        {"postgresql://office-db/kovra?sslmode=require&password=x", true, "office-db", true},
        {"postgresql://us%40er@office-db/kovra", true, "office-db", false},
        {"/srv/postgresql://archive.sqlite", false, "", false},
        {"C:\\archive.sqlite", false, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsServerLocation(c.location), c.server) << c.location;
        if (c.server) {
            EXPECT_EQ(ServerHostOf(c.location), c.host) << c.location;
        }
        EXPECT_EQ(HasPassword(c.location), c.password) << c.location;
    }
}

TEST(ImportNaming, SeriesAndDate)
{
    const std::pair<const char*, const char*> series[] = {
        {"青葉区マンション_20241201.txt", "青葉区マンション"}, {"/tmp/x/20241201.txt", "既定"},
        {"緑区 土地 - ２０２４１２０１.TXT", "緑区 土地"},     {"a.b_1.txt", "a.b"},
        {"C:\\data\\港北区-1", "港北区"},                      {"noext", "noext"},
    };
    for (const auto& [file, name] : series)
        EXPECT_EQ(SeriesFromFileName(file), name) << file;
    const std::pair<const char*, const char*> dates[] = {
        {"平成26年12月1日", "2014-12-01"}, {"平成00年1月1日", "1988-01-01"}, {"平成24年2月29日", "2012-02-29"},
        {"平成25年2月29日", ""},           {"平成26年13月1日", ""},          {"平成2a年1月1日", ""},
        {"平成26年 1月1日", ""},           {"", ""},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(SearchDate(text).value_or(""), date) << text;
}

} // namespace
