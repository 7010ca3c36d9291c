// The settings dialog's アーカイブ page: which locations it keeps, and its
// connection test against a real server (tests/servers/postgres.sh) and
// against a place where none listens.
#include "UiTestSupport.h"

#include "ArchiveSettingsPage.h"
#include "MessageTexts.h"
#include "TestServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace kovra;
using namespace kovra::testing;

namespace {

template <class W>
W* Child(QWidget& page, const char* name)
{
    auto* w = page.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// What the page makes of what the user typed: kept as the location, or
// refused with the reason.
TEST(ArchiveSettingsPage, KeepsFilesAndServersButNoPasswords)
{
    App();
    struct Case {
        bool server;
        const char* typed;
        const char* kept;
        std::string_view problem;
    };
    const Case cases[] = {
        {false, "", "", {}},
        {false, " /srv/office/archive.sqlite ", "/srv/office/archive.sqlite", {}},
        {true, "postgresql://broker@office-db/kovra", "postgresql://broker@office-db/kovra", {}},
        {true, "postgres:///kovra?host=/run/postgresql", "postgres:///kovra?host=/run/postgresql", {}},
        {true, "postgresql://broker:secret@office-db/kovra", "", msg::kArchivePasswordInUri},
        {true, "postgresql://office-db/kovra?password=secret", "", msg::kArchivePasswordInUri},
        {true, "office-db", "", msg::kArchiveServerNotUri},
        {true, "  ", "", msg::kArchiveServerMissing},
    };
    for (const Case& c : cases) {
        TArchiveSettingsPage page;
        page.SetLocation(c.server ? "postgresql://before@db/x" : "/before.sqlite");
        Child<QRadioButton>(page, c.server ? "RadArchiveServer" : "RadArchiveFile")->setChecked(true);
        Child<QLineEdit>(page, c.server ? "EdtArchiveServer" : "EdtArchiveFile")->setText(QString::fromUtf8(c.typed));
        std::string problem;
        EXPECT_EQ(page.Location(problem), c.kept) << c.typed;
        EXPECT_EQ(problem, c.problem) << c.typed;
    }
    // A server location shown again comes back on the server's side.
    TArchiveSettingsPage page;
    page.SetLocation("postgresql://broker@office-db/kovra");
    EXPECT_TRUE(Child<QRadioButton>(page, "RadArchiveServer")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(page, "EdtArchiveFile")->isEnabled());
}

// The test connects off the window's thread and says what came of it.
TEST(ArchiveSettingsPage, ConnectionTestSaysWhatCameOfIt)
{
    App();
    const TestServer server = ReadTestServer(KOVRA_POSTGRES_STATE);
    KOVRA_REQUIRE_SERVER(server);
    const QTemporaryDir nobody;
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql:///postgres?host=" + server.address + "&user=broker", std::string(msg::kArchiveTestConnected)},
        {"postgresql:///postgres?host=" + nobody.path().toStdString() + "&user=broker",
         "サーバー " + nobody.path().toStdString() + " に接続できません ("},
    };
    for (const auto& [uri, said] : cases) {
        TArchiveSettingsPage page;
        page.SetLocation(uri);
        QSignalSpy done(&page, &TArchiveSettingsPage::TestFinished);
        Child<QPushButton>(page, "BtnArchiveTest")->click();
        EXPECT_EQ(Child<QLabel>(page, "LblArchiveTest")->text().toStdString(), msg::kArchiveTestRunning);
        EXPECT_FALSE(Child<QPushButton>(page, "BtnArchiveTest")->isEnabled()) << "one test at a time";
        ASSERT_TRUE(done.wait(20000)) << uri;
        EXPECT_EQ(Child<QLabel>(page, "LblArchiveTest")->text().toStdString().rfind(said, 0), 0u)
            << Child<QLabel>(page, "LblArchiveTest")->text().toStdString();
        EXPECT_TRUE(Child<QPushButton>(page, "BtnArchiveTest")->isEnabled());
    }
}

} // namespace
