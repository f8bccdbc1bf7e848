#include "common/core/ModuleError.h"
#include "common/db/Schema.h"
#include "demo/DemoData.h"
#include "editor/frmStockDetails.h"
#include "entry/ModuleWindows.h"
#include "register/FrmMaster.h"
#include "register/RegisterChildWindows.h"
#include "support/ModuleStateScope.h"
#include "support/PrivateServer.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>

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
        con->setObserver([&](const QString &kind, const QString &) {
            if (kind == QLatin1String("procedure"))
                server.stop();
        });
        editor.cmdOK_Click();
        con->setObserver({});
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
        try {
            Connection::open(location);
            ADD_FAILURE() << "a closed port opened";
        } catch (const ModuleError &e) {
            EXPECT_FALSE(e.description().contains("s3cret")) << e.description();
            if (shown) {
                EXPECT_TRUE(e.description().contains(shown)) << e.description();
            }
        }
    }
}

} // namespace
} // namespace shop::test
