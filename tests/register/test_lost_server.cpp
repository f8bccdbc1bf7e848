#include <rtnmod08/ModuleError.h>
#include "common/db/ConnectionInternals.h"
#include "common/db/Schema.h"
#include <rtnmod08/DemoData.h>
#include "register/RegisterGrid.h"
#include "editor/ModuleWrite.h"
#include "editor/frmStockDetails.h"
#include "entry/ModuleWindows.h"
#include "register/FrmMaster.h"
#include "register/RegisterChildWindows.h"
#include "support/ModuleErrors.h"
#include "support/ModuleStateScope.h"
#include "support/PrivateServer.h"
#include "support/ScriptedUi.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <thread>

namespace shop::test {
namespace {

// The server goes away under an open register and comes back: each command in between
// gets one plain message, the save that was under way leaves nothing behind, and the
// register works again without being reopened.
TEST(LostServer, CommandsSayItPlainlyAndWorkAgainOnceTheServerIsBack)
{
    PrivateServer server;
    if (!server.available())
        GTEST_SKIP() << "no PostgreSQL server programs on this machine";
    ConnectionPtr con = Connection::open(server.url());
    schema::upgrade(*con);
    demo::populate(*con, QDate(2026, 12, 6));
    ModuleStateScope session{con};
    session.login(1, 2); // a shop without locations: a line needs no allocations
    ScriptedUiScope ui;
    installModuleWindows();
    FrmMaster master;
    master.Form_Load();
    const int returns = con->scalar("select count(*) from LOsPurchaseReturnHeader").toInt();

    // A save that loses the server after its header and lines went in.
    ui->onWindow("frmStockDetails", [&](QDialog &window) {
        auto &editor = static_cast<frmStockDetails &>(window);
        editor.lines().add({"1", "1", "RICE-5", "Long grain rice 5 kg", "40.000", "2", "1", "5", "6.5", "BAG"});
        editor.findChild<QLineEdit *>("txtRemark")->setText("Torn bags");
        setStatementObserver(*con, [&](const QString &kind, const QString &) {
            if (kind == QLatin1String("procedure"))
                server.stop();
        });
        editor.cmdOK_Click();
        setStatementObserver(*con, {});
        window.reject();
    });
    ui->answer(MsgAnswer::No); // closing the editor: do not save again
    master.cmdnew_Click();
    ASSERT_EQ(ui->messageTexts(), QStringList({Connection::ServerLostMessage}));

    // While the server is down, a command says so once more, in plain words.
    ui->clearRecords();
    master.CmdEdit_Click();
    ASSERT_EQ(ui->messageTexts(), QStringList({Connection::ServerUnreachableMessage}));

    server.start();
    ui->clearRecords();
    bool opened = false;
    ui->onWindow("frmStockDetails", [&](QDialog &window) {
        opened = true;
        window.reject();
    });
    master.CmdEdit_Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui->messages().empty()) << ui->messageTexts().join('|');
    EXPECT_EQ(con->scalar("select count(*) from LOsPurchaseReturnHeader").toInt(), returns) << "the lost save left nothing";
    EXPECT_EQ(con->scalar("select count(*) from LOsPurchaseReturnDetail where wdshopid = 2 and wdid not in "
                          "(select whid from LOsPurchaseReturnHeader where whshopid = 2)")
                  .toInt(),
              0);
    RegisterChildWindows::current() = {};
}

// The register of shop 2 on a private server, reached through a relay of the test's own
// that the test cuts as a network would.
class CutConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new PrivateServer;
        if (!server->available())
            return;
        ConnectionPtr setup = Connection::open(server->url());
        schema::upgrade(*setup);
        demo::populate(*setup, QDate(2026, 12, 6));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!server->available())
            GTEST_SKIP() << "no PostgreSQL server programs on this machine";
        relay = std::make_unique<TcpRelay>(server->socketPath());
        direct = Connection::open(server->url());
        ConnectionPtr con = Connection::open(QStringLiteral("postgresql://shop@127.0.0.1:%1/lost").arg(relay->port()));
        session = std::make_unique<ModuleStateScope>(con);
        session->login(1, 2); // a shop without locations: a line needs no allocations
        installModuleWindows();
        master = std::make_unique<FrmMaster>();
        master->Form_Load();
    }
    void TearDown() override { RegisterChildWindows::current() = {}; }

    int returns() { return direct->scalar("select count(*) from LOsPurchaseReturnHeader where whshopid = 2").toInt(); }
    int details() { return direct->scalar("select count(*) from LOsPurchaseReturnDetail where wdshopid = 2").toInt(); }

    // New, one line of rice; `ok` presses Ok as often as it likes and closes the editor
    // when it is still open.
    void newReturn(const std::function<void(frmStockDetails &)> &ok)
    {
        ui->onWindow("frmStockDetails", [&](QDialog &window) {
            auto &editor = static_cast<frmStockDetails &>(window);
            editor.lines().add({"1", "1", "RICE-5", "Long grain rice 5 kg", "40.000", "2", "1", "5", "6.5", "BAG"});
            editor.findChild<QLineEdit *>("txtRemark")->setText("Torn bags");
            ok(editor);
            if (window.result() != QDialog::Accepted) {
                ui->answer(MsgAnswer::No);
                window.reject();
            }
        });
        master->cmdnew_Click();
    }

    static inline PrivateServer *server = nullptr;
    std::unique_ptr<TcpRelay> relay;
    ConnectionPtr direct; // the test's own look at the server, past the relay
    std::unique_ptr<ModuleStateScope> session;
    ScriptedUiScope ui;
    std::unique_ptr<FrmMaster> master;
};

// A save waiting for the shop's lock, held by another terminal, when the connection goes:
// one message, nothing of it stored, and the next Ok stores it once.
TEST_F(CutConnection, ASaveWaitingOnALockedRowSaysItOnceAndTheNextOkStoresIt)
{
    const int before = returns();
    const int linesBefore = details();
    direct->beginTrans();
    direct->query("select shopid from ashops where shopid = 2 for update");
    newReturn([&](frmStockDetails &editor) {
        std::thread cutter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            relay->cut();
        });
        editor.cmdOK_Click(); // waits for the lock until the cut
        cutter.join();
        direct->rollbackTrans();
        EXPECT_EQ(ui->messageTexts(), QStringList({Connection::ServerLostMessage}));
        EXPECT_EQ(returns(), before) << "nothing half-stored";
        editor.cmdOK_Click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    });
    EXPECT_EQ(ui->messageTexts(), QStringList({Connection::ServerLostMessage}));
    EXPECT_EQ(returns(), before + 1);
    EXPECT_EQ(details(), linesBefore + 1);
}

// Cut while the editor stands idle: Ok says so once and stores nothing; Ok again stores
// the return once, and the register goes on.
TEST_F(CutConnection, BetweenCommandsTheNextCommandSaysItOnceAndTheOneAfterWorks)
{
    const int before = returns();
    newReturn([&](frmStockDetails &editor) {
        relay->cut();
        editor.cmdOK_Click();
        EXPECT_EQ(ui->messageTexts(), QStringList({Connection::ServerLostMessage}));
        EXPECT_EQ(returns(), before);
        editor.cmdOK_Click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    });
    EXPECT_EQ(ui->messageTexts(), QStringList({Connection::ServerLostMessage}));
    EXPECT_EQ(returns(), before + 1);
    ui->clearRecords();
    bool opened = false;
    ui->onWindow("frmStockDetails", [&](QDialog &window) {
        opened = true;
        window.reject();
    });
    master->CmdEdit_Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui->messageTexts().isEmpty()) << ui->messageTexts().join('|');
}

// The connection goes at COMMIT. Once the server can be asked again, the clerk is told
// the truth: stored (the editor closes as after any save and the register shows the
// row) or not stored; when it cannot be asked yet, Ok again later finds what was stored.
// However often Ok is pressed, the return is stored once.
TEST_F(CutConnection, ACommitWhoseAnswerIsLostIsLookedUpAndNeverStoredTwice)
{
    const QByteArray commit("COMMIT", 7); // the statement with its closing zero
    const struct {
        const char *name;
        TcpRelay::When when;
        bool reachable;      // whether the server can be asked right after the cut
        QStringList told;    // what the first Ok says
        bool closedAtFirstOk;
    } cases[] = {
        {"stored, answer lost", TcpRelay::When::AfterAnswer, true, {}, true},
        {"stored, server not yet back", TcpRelay::When::AfterAnswer, false, {ModuleWrite::CommitUnknownMessage}, false},
        {"never reached the server", TcpRelay::When::Before, true, {Connection::ServerLostMessage}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui->clearRecords();
        const int before = returns();
        const int lost = sessionsLost(*moduleState().gadocon);
        newReturn([&](frmStockDetails &editor) {
            relay->cutAt(commit, c.when);
            relay->refuse(!c.reachable);
            editor.cmdOK_Click();
            relay->refuse(false);
            EXPECT_EQ(ui->messageTexts(), c.told);
            EXPECT_EQ(editor.result() == QDialog::Accepted, c.closedAtFirstOk);
            if (!c.closedAtFirstOk)
                editor.cmdOK_Click(); // Ok again: stores what is not stored yet, and only that
            EXPECT_EQ(editor.result(), QDialog::Accepted);
        });
        EXPECT_EQ(sessionsLost(*moduleState().gadocon), lost + 1) << "cut at COMMIT";
        EXPECT_EQ(ui->messageTexts(), c.told);
        EXPECT_EQ(returns(), before + 1);
        const RegisterGrid &grid = master->grid();
        EXPECT_EQ(grid.textMatrix(grid.row(), 0).toInt(),
                  direct->scalar("select max(whid) from LOsPurchaseReturnHeader where whshopid = 2").toInt())
            << "the register stands on the stored return";
    }
}

TEST(LostServer, NoPasswordInTheMessageOfADatabaseThatCannotBeOpened)
{
    // However the clerk wrote the password: plain, with characters a URL reserves, or as a parameter.
    const std::pair<const char *, const char *> locations[] = { // where, and how the message names it
        {"postgresql://clerk:s3cret-word@127.0.0.1:1/shop", "postgresql://clerk@127.0.0.1:1/shop"},
        {"postgresql://clerk:s3cret@word@127.0.0.1:1/shop", nullptr}, // not a valid address: shown without its host
        {"postgresql://clerk:s3cret%2Fword@127.0.0.1:1/shop", "postgresql://clerk@127.0.0.1:1/shop"},
        {"postgresql://clerk@127.0.0.1:1/shop?password=s3cret", "postgresql://clerk@127.0.0.1:1/shop"},
        {"postgresql://clerk:s3cret@127.0.0.1:1,[::1]:2/shop?password=s3cret&target_session_attrs=read-write",
         "postgresql://clerk@127.0.0.1:1,[::1]:2/shop?target_session_attrs=read-write"},
    };
    for (const auto &[location, shown] : locations) {
        EXPECT_FALSE(Connection::withoutPassword(location).contains("s3cret")) << location;
        if (shown) {
            EXPECT_EQ(Connection::withoutPassword(location), shown) << location;
        }
        const std::optional<ModuleError> e = errorOf([&] { Connection::open(location); });
        ASSERT_TRUE(e) << "a closed port opened";
        EXPECT_FALSE(e->description().contains("s3cret")) << e->description();
        if (shown) {
            EXPECT_TRUE(e->description().contains(shown)) << e->description();
        }
    }
}

} // namespace
} // namespace shop::test
