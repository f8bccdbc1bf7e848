#include "common/db/Schema.h"
#include "printing/ModuleFolder.h"
#include "printing/PrintDestinations.h"
#include "printing/frmPrint.h"
#include "support/ModuleStateScope.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun shophost(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SHOPHOST_PATH), arguments);
    process.waitForFinished(60000);
    HostRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class Shophost : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString db = dir.filePath("shop.db");
};

} // namespace

TEST_F(Shophost, CreatesDemoOnFirstStartLogsInAndTurnsAwayWhatItCannotUseWithOneMessage)
{
    const HostRun first = shophost({"--database", db, "--shop", "1", "--user", "2", "--date", "2026-12-06", "--check"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.out.contains("Created the demo data")) << first.out;
    EXPECT_TRUE(first.out.contains("nina")) << first.out;
    const HostRun second = shophost({"--database", db, "--check"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_FALSE(second.out.contains("Created the demo data"));

    QFile text(dir.filePath("notes.db"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a shopping list, not a database.\n");
    text.close();
    // A bad login, a file that is not ours or a server that is not there: exit 1 and a message.
    const std::tuple<QStringList, QString, bool> refusals[] = {
        {{"--database", db, "--user", "99"}, "User 99 is not a user of shop 1", true},
        {{"--database", db, "--user", "2", "--shop", "2"}, "is not a user of shop 2", true},
        {{"--database", db, "--shop", "42"}, "Shop 42 does not exist", true},
        {{"--database", text.fileName()}, "not a shop database", true},
        {{"--database", db, "--date", "06/12/2026"}, "--date", false}, // and where to find help
        {{"--database", "postgresql://nobody@127.0.0.1:1/none"}, "Cannot open the database", false}, // and the server's reason
    };
    for (const auto &[arguments, message, oneLine] : refusals) {
        const HostRun run = shophost(arguments + QStringList{"--check"});
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ');
        EXPECT_TRUE(run.err.contains(message)) << run.err;
        EXPECT_TRUE(!oneLine || run.err.count('\n') == 1) << run.err;
    }
}

TEST_F(Shophost, ResetsOnlyTheDemoAndFinishesAFirstStartThatWasCutShort)
{
    {
        // A first start stopped after the schema was made, before the demo was filled.
        auto con = shop::Connection::open(db);
        shop::schema::upgrade(*con);
    }
    const HostRun resumed = shophost({"--database", db, "--check"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_TRUE(resumed.out.contains("Created the demo data")) << resumed.out;

    auto con = shop::Connection::open(db);
    con->execute("delete from LOsPurchaseReturnDetail where wdshopid = 3");
    con->execute("delete from LOsPurchaseReturnHeader where whshopid = 3");
    EXPECT_EQ(shophost({"--database", db, "--reset-demo", "--check"}).exitCode, 0);
    EXPECT_EQ(con->scalar("select count(*) from LOsPurchaseReturnHeader where whshopid = 3").toInt(), 1);

    // Once the database holds a real company, the demo switch leaves it alone.
    con->execute("insert into acompanymaster (CompanyID, CurrencyID, name) values (2, 1, 'Another Ltd')");
    const HostRun refused = shophost({"--database", db, "--reset-demo", "--check"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("demo company only")) << refused.err;
    EXPECT_EQ(con->scalar("select count(*) from acompanymaster").toInt(), 2);
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The clock of the footer's user line, which two printouts a second apart do not share.
QByteArray withoutClock(QByteArray bytes)
{
    static const QRegularExpression clock(" - \\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d\r\n$");
    return QString::fromLatin1(bytes).replace(clock, " - <clock>\r\n").toLatin1();
}

} // namespace

TEST_F(Shophost, PrintWritesThePrintoutOfAReturnOfTheShopAndRefusesOneThatIsNot)
{
    const QString out = dir.filePath("pr1.txt");
    const HostRun printed = shophost({"--database", db, "--print", "PR1", "--output", out});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const QByteArray bytes = fileBytes(out);
    EXPECT_TRUE(bytes.contains("Harbour Market")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Purchase Return No     :             PR1\r\n"));
    // Every line of the shipped settings' printout is at most 80 wide.
    for (const QByteArray &line : bytes.split('\n'))
        EXPECT_LE(line.size(), 81) << line.toStdString();

    // To standard output, nothing else on it.
    const HostRun toStdout = shophost({"--database", db, "--print", "PR1"});
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(withoutClock(toStdout.out.toUtf8()), withoutClock(bytes));

    for (const QStringList &refused : {QStringList{"--print", "PR99"}, QStringList{"--print", "BC1"},
                                       QStringList{"--report", "PR99", "--output", dir.filePath("x.pdf")}}) {
        const HostRun run = shophost(QStringList{"--database", db} + refused);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("is not a purchase return of shop 1")) << run.err;
        // One line of ours; the platform may add a note of its own about the session.
        EXPECT_EQ(run.err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^shophost: ")).size(), 1) << run.err;
        EXPECT_FALSE(run.err.contains("shop error")) << run.err;
    }
    EXPECT_EQ(shophost({"--database", db, "--report", "PR1"}).exitCode, 1); // a PDF needs --output
}

TEST_F(Shophost, PrintGivesTheBytesOfTheDialogsToScreenFile)
{
    ASSERT_EQ(shophost({"--database", db, "--check"}).exitCode, 0);
    shop::test::ModuleStateScope session{shop::Connection::open(db)};
    session.login();
    shop::test::ScriptedUiScope ui;
    shop::setModuleFolder(QStringLiteral(SHOP_LIBRARY_DIR "/rtnmod08"));
    QTemporaryDir dataHome; // where "To Screen" writes, the test's own
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    shop::frmPrint dialog(shop::TransactionId(1));
    dialog.Form_Load();
    dialog.findChild<QPushButton *>("cmdOK")->click();
    const QByteArray screen = fileBytes(shop::screenFilePath());
    EXPECT_TRUE(shop::screenFilePath().startsWith(dataHome.path()));
    // The file and the folder made for it are the clerk's alone.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(shop::screenFilePath()) & others, 0);
    EXPECT_EQ(QFile::permissions(QFileInfo(shop::screenFilePath()).path()) & others, 0);
    qputenv("XDG_DATA_HOME", savedDataHome);
    shop::setModuleFolder(QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "ScreenViewer")
            w->close();

    const QString out = dir.filePath("pr1.txt");
    ASSERT_EQ(shophost({"--database", db, "--print", "PR1", "--output", out}).exitCode, 0);
    ASSERT_FALSE(screen.isEmpty());
    EXPECT_EQ(withoutClock(fileBytes(out)), withoutClock(screen));
}

TEST_F(Shophost, ReportWritesAPdfOfTheReturn)
{
    const QString pdf = dir.filePath("pr1.pdf");
    const HostRun run = shophost({"--database", db, "--report", "PR1", "--output", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    const QString content = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char *expected : {"PR1", "Harbour Market", "Long grain rice 5 kg", "5.000", "Fresh milk 1 L", "4.000"})
        EXPECT_TRUE(content.contains(expected)) << expected << " in " << content.toStdString();
}

namespace {

QStringList entriesOf(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QFile::Permissions modeOf(const QString &path)
{
    // The owner's bits and everyone else's, without Qt's "user" duplicates.
    return QFileInfo(path).permissions()
        & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
           | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

constexpr QFile::Permissions OwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions OwnerFolder = OwnerFile | QFile::ExeOwner;

} // namespace

TEST_F(Shophost, RefusesAddressesPortsDatesAndSchemasItCannotHonourWithoutCreatingAFileOrShowingAPassword)
{
    ASSERT_EQ(shophost({"--database", db, "--check"}).exitCode, 0);
    {
        auto con = shop::Connection::open(db);
        con->execute("update shop_schema_version set version = version + 1");
    }
    const QString address = "--database needs a SQLite file path or a server address postgresql://user@host:port/database";
    const QString port = "the port of the server must be a number from 1 to 65535";
    const QString date = "--date needs a calendar date from 1900-01-01 to 2999-12-31";
    const std::pair<QStringList, QString> refusals[] = {
        {{"--database", "postgresq://shop:Sekret@localhost/shop"}, address},
        {{"--database", "postgresql:/shop:Sekret@localhost/shop"}, address},
        {{"--database", " postgresql://shop:Sekret@localhost/shop"}, address},
        {{"--database", "mysql://root:Sekret@localhost/shop"}, address},
        {{"--database", "postgresql://shop:Sekret@localhost:99999/shop"}, port},
        {{"--database", "postgresql://shop:Sekret@localhost:abc/shop"}, port},
        {{"--database", "postgresql://shop@localhost:0/shop?password=Sekret"}, port},
        {{"--database", "postgresql://shop:Sekret@127.0.0.1:5432,localhost:99999/shop"}, port},
        // Both nodes of a cluster named, neither up: the server's word, not the address's.
        {{"--database", "postgresql://shop:Sekret@127.0.0.1:1,127.0.0.1:2/shop?target_session_attrs=read-write"},
         "Cannot open the database"},
        // What a server says of a database named so is not SQLite's word for a foreign file.
        {{"--database", "postgresql://shop:Sekret@127.0.0.1:1/not%20a%20database"}, "Cannot open the database"},
        {{"--database", dir.filePath("new.db"), "--date", "-2026-01-01"}, date},
        {{"--database", dir.filePath("new.db"), "--date", "2026-02-30"}, date},
        {{"--database", dir.filePath("new.db"), "--date", "1899-12-31"}, date},
        {{"--database", db}, "was made by a newer version of the module"},
    };
    const QStringList before = entriesOf(dir);
    for (const auto &[arguments, message] : refusals) {
        const HostRun run = shophost(arguments + QStringList{"--check"});
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        EXPECT_FALSE((run.out + run.err).contains("Sekret")) << run.err.toStdString();
    }
    EXPECT_EQ(entriesOf(dir), before);
    EXPECT_TRUE(QDir::current().entryList({"*Sekret*", "postgresq*", "mysql*"}).isEmpty());

    // The edges of the date range are days like any other.
    for (const char *edge : {"1900-01-01", "2999-12-31"})
        EXPECT_EQ(shophost({"--database", dir.filePath(QString("edge-%1.db").arg(edge)), "--date", edge, "--check"}).exitCode, 0)
            << edge;
}

TEST_F(Shophost, APrintoutOrReportIsWrittenWholeOrNotAtAllAndASettingsFaultEndsThePrint)
{
    ASSERT_EQ(shophost({"--database", db, "--check"}).exitCode, 0);
    // A module folder of the test's own beside a copy of the library, which the host then loads.
    QTemporaryDir module;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHOP_LIBRARY_DIR "/" SHOP_LIBRARY_FILE), module.filePath(SHOP_LIBRARY_FILE)));
    ASSERT_TRUE(QDir(module.path()).mkdir("rtnmod08"));
    const auto withSettings = [&](const QString &key, const QString &value) {
        QFile shipped(QStringLiteral(SHOP_LIBRARY_DIR "/rtnmod08/ShopSetting.txt"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(shipped.readAll());
        text.replace(QRegularExpression("^" + key + " :=.*$", QRegularExpression::MultilineOption), value);
        QFile own(module.filePath("rtnmod08/ShopSetting.txt"));
        EXPECT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write(text.toUtf8());
    };
    const QString kept = dir.filePath("kept.txt");
    const struct {
        QString settingKey, settingLine; // the library's own settings when empty
        QStringList arguments;
        QString message;
    } failures[] = {
        {{}, {}, {"--print", "PR1", "--output", "/dev/full"}, "/dev/full: No space left on device"},
        {{}, {}, {"--report", "PR1", "--output", "/dev/full"}, "/dev/full: No space left on device"},
        {{}, {}, {"--print", "PR1", "--output", db + "/pr1.txt"}, "Not a directory"},
        {{}, {}, {"--report", "PR1", "--output", db + "/pr1.pdf"}, "Not a directory"},
        {"headerleftmargin", "headerleftmargin :=99999", {"--print", "PR1", "--output", kept}, "Overflow"},
        {"pagewidth", "", {"--print", "PR1", "--output", kept}, "pagewidth  invalid parameter in ShopSetting.txt file"},
        {"linesafterheader", "", {"--print", "PR1", "--output", kept}, "PR1 was not printed; put"},
    };
    for (const auto &f : failures) {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("the last printout\n");
        old.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!f.settingKey.isEmpty()) {
            withSettings(f.settingKey, f.settingLine);
            env.insert("LD_LIBRARY_PATH", module.path());
        }
        const HostRun run = shophost(QStringList{"--database", db} + f.arguments, env);
        EXPECT_EQ(run.exitCode, 1) << f.arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(f.message)) << run.err.toStdString();
        EXPECT_EQ(fileBytes(kept), "the last printout\n");
        EXPECT_EQ(entriesOf(dir), QStringList({"kept.txt", "shop.db"})) << "nothing half written beside";
    }
}

TEST_F(Shophost, PrintAndReportFollowTheRegistersPrintRightAndWhatTheyCreateIsTheOwnersOnly)
{
    // A database in folders the host makes.
    const QString nested = dir.filePath("shops/harbour/shop.db");
    ASSERT_EQ(shophost({"--database", nested, "--check"}).exitCode, 0);
    EXPECT_EQ(modeOf(nested), OwnerFile);
    for (const QString &folder : {dir.filePath("shops"), dir.filePath("shops/harbour")})
        EXPECT_EQ(modeOf(folder), OwnerFolder) << folder.toStdString();

    // clerk (NEDPB), nina (NEP), admin (ADMIN: no letters), omar (no rights row: everything).
    const std::tuple<QString, QStringList, int> runs[] = {
        {"1", {"--print", "PR1"}, 0}, {"2", {"--print", "PR1"}, 0}, {"3", {"--print", "PR1"}, 1},
        {"4", {"--print", "PR1"}, 0}, {"3", {"--report", "PR1"}, 1}, {"1", {"--report", "PR1"}, 0},
    };
    for (const auto &[user, arguments, exitCode] : runs) {
        const QString out = dir.filePath("u" + user + arguments.first() + ".out");
        const HostRun run = shophost(QStringList{"--database", nested, "--user", user, "--output", out} + arguments);
        EXPECT_EQ(run.exitCode, exitCode) << user.toStdString() << run.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), exitCode == 0) << out.toStdString();
        if (exitCode == 0)
            EXPECT_EQ(modeOf(out), OwnerFile) << out.toStdString();
        else
            EXPECT_TRUE(run.err.contains("User 3 may not print purchase returns")) << run.err.toStdString();
    }
}

TEST_F(Shophost, APasswordInTheAddressWorksButIsShownNeitherInTheProcessListNorInTheHelp)
{
    // A server that takes the connection and never answers keeps the host waiting.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    QProcess process;
    process.start(QStringLiteral(SHOPHOST_PATH),
                  {"--database", QString("postgresql://shop:Sekret@127.0.0.1:%1/shop").arg(ntohs(address.sin_port)), "--check"});
    ASSERT_TRUE(process.waitForStarted());
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 20000), 1) << "the host never reached the server";
    QFile cmdline(QString("/proc/%1/cmdline").arg(process.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray shown = cmdline.readAll().replace('\0', ' ');
    process.kill();
    process.waitForFinished();
    ::close(listener);
    EXPECT_TRUE(shown.contains("postgresql://shop:")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Sekret")) << shown.toStdString();

    const HostRun help = shophost({"--help"});
    EXPECT_FALSE(help.out.contains("user:password@")) << help.out.toStdString();
    const qsizetype inAddress = help.out.indexOf("A password\n");
    for (const char *way : {"~/.pgpass", "PGPASSWORD", "service="})
        EXPECT_TRUE(help.out.indexOf(way) >= 0 && help.out.indexOf(way) < inAddress) << way;
}

TEST(ShophostOnServer, AServiceFileNamesTheServerWithoutAPasswordOnTheCommandLine)
{
    const QUrl server(qEnvironmentVariable("SHOP_TEST_PG"));
    if (server.isEmpty())
        GTEST_SKIP() << "no test server (SHOP_TEST_PG)";
    shop::test::TestDatabase schema(shop::Backend::Postgres, shop::test::TestDatabase::Content::Empty);
    QTemporaryDir dir;
    QFile services(dir.filePath("pg_service.conf"));
    ASSERT_TRUE(services.open(QIODevice::WriteOnly));
    services.write(QString("[shoptest]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\n")
                       .arg(QUrlQuery(server).queryItemValue("host"))
                       .arg(server.port())
                       .arg(server.path().mid(1), server.userName())
                       .toUtf8());
    services.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGSERVICEFILE", services.fileName());
    const QString schemaName = QUrlQuery(QUrl(schema.location())).queryItemValue("schema");
    const HostRun run = shophost({"--database", "postgresql:///?service=shoptest&schema=" + schemaName, "--check"}, env);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Created the demo data"));
}
