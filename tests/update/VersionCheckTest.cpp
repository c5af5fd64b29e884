/*
 * Drives the version check of the update start-up against the local server and watches it from
 * outside: boxes on the loading screen, funnel event counts, recorded forms, the log and the
 * stored skip setting. A test usually prepares an answer with Serve(), starts or restarts the
 * update, then waits for a box or for the game procedure to become current. The table tests
 * restart the update for each row, so a row must set up whatever an earlier one may have left
 * behind.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/hotupdate/update/HotUpdateUtility.h"
#include "tests/update/UpdateFixture.h"

namespace vornel::game::test {
namespace {

// 3600 seconds of 10,000,000 ticks each, the unit that LocalTicks() and the stored skip time are
// compared in.
constexpr std::int64_t kHour = 36000000000;  // ticks
// The tests compare this address as text; none of them needs anything to listen there.
const std::string kApp = "http://127.0.0.1:1/app.apk";

class VersionCheckTest : public UpdateFixture {
protected:
    // The settings store's skip value, or "<none>".
    std::string SkipSetting() const {
        // The marker keeps an absent setting apart from one that is stored but empty.
        return setting->HasSetting(ProcedureRequestVersionInfo::kSkipSetting)
                   ? setting->GetString(ProcedureRequestVersionInfo::kSkipSetting)
                   : "<none>";
    }
    // Whether one of the version check's boxes is showing.
    static bool AnyBox() { return !OkBoxText().empty() || !YesNoBoxText().empty(); }
};

// The decision step by application version 1.0.5 against appUpdateUrl, forceUpdateApp and the skip setting:
// the check passes silently (the game starts), asks 1001, announces 1002, or reports an unreadable answer (1003).
TEST_F(VersionCheckTest, TheDecisionStepPassesAsksOrAnnounces) {
    enum Outcome { Pass, Ask, Notice, Unreadable };
    struct Case {
        const char* what;
        std::string appUpdateUrl;
        std::int32_t force;
        // No value means the setting is absent when the update starts.
        std::optional<std::string> skip;
        Outcome outcome;
        std::string skipAfter = "";  // the setting afterwards ("" = as before)
    };
    // Taken once for the whole table. Time that passes while the rows run only makes the skips
    // older: the expired one stays expired, and the hour-old one has 23 hours to spare.
    const std::int64_t now = HotUpdateUtility::LocalTicks();
    const std::vector<Case> cases{
        {"no address", "", 1, std::nullopt, Pass},
        {"the same version", "1.0.5|" + kApp, 1, std::nullopt, Pass},
        {"an older version", "1.0.4.9|" + kApp, 1, std::nullopt, Pass},
        {"fewer components are lower", "1.0|" + kApp, 0, std::nullopt, Pass},
        {"a newer optional version", "1.0.6|" + kApp, 0, std::nullopt, Ask},
        {"a present component is higher than an absent one", "1.0.5.0|" + kApp, 0, std::nullopt, Ask},
        {"a newer mandatory version", "1.0.6|" + kApp, 1, std::nullopt, Notice},
        {"an address alone is mandatory", kApp, 0, std::nullopt, Notice},
        {"declined an hour ago, in another spelling", "01.00.6|" + kApp, 0,
         "1.0.6|" + std::to_string(now - kHour), Pass},
        {"declined more than a day ago", "1.0.6|" + kApp, 0, "1.0.6|" + std::to_string(now - 24 * kHour - 60), Ask},
        {"declined another version", "1.0.7|" + kApp, 0, "1.0.6|" + std::to_string(now), Ask},
        {"a skip value without a bar is removed", "1.0.6|" + kApp, 0, std::string("1.0.6"), Ask, "<none>"},
        {"a skip time that is not a number", "1.0.6|" + kApp, 0, std::string("1.0.6|soon"), Ask},
        {"a mandatory version ignores the skip", "1.0.6|" + kApp, 1, "1.0.6|" + std::to_string(now), Notice},
        {"a newer optional version without an address", "1.0.6|", 0, std::nullopt, Pass},
        {"a newer mandatory version without an address", "1.0.6|", 1, std::nullopt, Notice},
        {"an offered version that is not a version", "1.0.x|" + kApp, 0, std::nullopt, Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = DefaultAnswer();
        a.appUpdateUrl = c.appUpdateUrl;
        a.forceUpdateApp = c.force;
        Serve(a);
        // The row is captured by value, so the stored callback does not depend on the loop's
        // reference.
        configureMore = [this, c] {
            // Settings outlive a restart, so the previous row's skip must go before this row's is
            // written.
            setting->RemoveSetting(ProcedureRequestVersionInfo::kSkipSetting);
            if (c.skip) setting->SetString(ProcedureRequestVersionInfo::kSkipSetting, *c.skip);
        };
        RestartUpdate();
        switch (c.outcome) {
            case Pass: {
                bool boxed = false;
                // The flag is updated on each poll, so a box that appears briefly and closes again
                // before the game starts still fails the row.
                EXPECT_TRUE(WaitFor([&] {
                    boxed = boxed || AnyBox();
                    return CurrentIs<ProcedureLua>();
                })) << CurrentName();
                EXPECT_FALSE(boxed);
                EXPECT_EQ(ScriptVersion(), "1");
                break;
            }
            case Ask:
                EXPECT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kOptionalUpdateText));
                break;
            case Notice:
                EXPECT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kForcedUpdateText));
                break;
            case Unreadable:
                EXPECT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kRequestFailedText));
                // The expected count is 1 rather than a running total, so it relies on
                // RestartUpdate() beginning with fresh counts.
                EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR"), 1);
                break;
        }
        // With a box open the check must stay where it is: after five more steps it is still the
        // current procedure and not complete.
        if (c.outcome != Pass) {
            Step(5);
            EXPECT_TRUE(CurrentIs<ProcedureRequestVersionInfo>()) << CurrentName();
            EXPECT_FALSE(VersionCheck()->IsCompelte);
        }
        EXPECT_EQ(ClientApp::Version, "1.0.5.7b9dacd0.1");
        EXPECT_EQ(Loading()->verLable->Text(), "ver.1.0.5.7b9dacd0.1");
        // Without skipAfter the setting must be just as the row set it. So "1.0.6|soon" is ignored
        // but kept, while "1.0.6", which has no bar, is removed.
        EXPECT_EQ(SkipSetting(), c.skipAfter.empty() ? c.skip.value_or("<none>") : c.skipAfter);
    }
}

TEST_F(VersionCheckTest, TheVersionLineCarriesTheBuildAndThePatchNumber) {
    Answer a = DefaultAnswer();
    a.patchNo = 12;
    // The newer optional version holds the check at its question, so the label can be read before
    // the game starts.
    a.appUpdateUrl = "1.0.6|" + kApp;
    Serve(a);
    BootUpdate();
    ASSERT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kOptionalUpdateText));
    // The patch number 12 replaces the final 1 of the usual label, while the request below carries
    // the bare application version without build or patch.
    EXPECT_EQ(Loading()->verLable->Text(), "ver.1.0.5.7b9dacd0.12");
    EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_CONNECT_ADDRESS"), 1);
    // Must be an ASSERT, since the next line indexes the first form.
    ASSERT_EQ(server->Forms().size(), 1u);
    EXPECT_EQ(server->Forms()[0].app_version, "1.0.5");
}

// No to the optional version stores it with the time and passes; the next start within 24 hours passes without
// asking, a later one asks again.
TEST_F(VersionCheckTest, DecliningAnOptionalVersionIsRememberedForADay) {
    Answer a = DefaultAnswer();
    // Offered as 1.0.06 but expected in the setting as 1.0.6, so the spelling is normalised before
    // it is stored.
    a.appUpdateUrl = "1.0.06|" + kApp;
    Serve(a);
    BootUpdate();
    ASSERT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kOptionalUpdateText));
    // The two readings bracket the click, so the stored time must lie between them; this also
    // requires the click itself to write the setting, not a later step.
    const std::int64_t before = HotUpdateUtility::LocalTicks();
    Click(Loading()->NOBtn);
    const std::int64_t after = HotUpdateUtility::LocalTicks();
    ASSERT_TRUE(WaitForGame());
    const std::string stored = SkipSetting();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(stored.rfind("1.0.6|", 0), 0u) << stored;
    // The prefix "1.0.6|" is six characters long, so the ticks begin at index 6.
    const std::int64_t ticks = std::stoll(stored.substr(6));
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    // Saved with the settings: a fresh read of the file has it.
    fw::SettingStore saved(setting->FilePath());
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetString(ProcedureRequestVersionInfo::kSkipSetting), stored);

    // The same offer is still served; the decline made moments ago is what lets this start pass
    // without a box.
    RestartUpdate();
    bool asked = false;
    EXPECT_TRUE(WaitFor([&] {
        asked = asked || AnyBox();
        return CurrentIs<ProcedureLua>();
    }));
    EXPECT_FALSE(asked);

    // Moves the stored time back by the whole skip period. The restart comes later than the
    // original click, so at least that period has passed and the question must return.
    configureMore = [this, ticks] {
        setting->SetString(ProcedureRequestVersionInfo::kSkipSetting,
                           "1.0.6|" + std::to_string(ticks - ProcedureRequestVersionInfo::kSkipTicks));
    };
    RestartUpdate();
    EXPECT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kOptionalUpdateText));
}

// Opening a package address reports the whole-package event, hands the address to the platform and quits; a
// mandatory version without an address quits without opening anything.
TEST_F(VersionCheckTest, OpeningAPackageAddressQuits) {
    struct Case {
        const char* what;
        std::string appUpdateUrl;
        std::int32_t force;
        bool yesNo;
        std::string opened;  // "" = nothing opened
    };
    // The third row has no bar, so its text is the address as a whole and the query must survive;
    // it needs OK although force is 0.
    const std::vector<Case> cases{
        {"Yes to the optional version", "1.0.6|" + kApp, 0, true, kApp},
        {"OK to the mandatory version", "1.0.6|" + kApp, 1, false, kApp},
        {"OK to an address alone", kApp + "?x=1", 0, false, kApp + "?x=1"},
        {"OK to a mandatory version without an address", "1.0.6|", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = DefaultAnswer();
        a.appUpdateUrl = c.appUpdateUrl;
        a.forceUpdateApp = c.force;
        Serve(a);
        RestartUpdate();
        if (c.yesNo) {
            ASSERT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kOptionalUpdateText));
            Click(Loading()->YesBtn);
        } else {
            ASSERT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kForcedUpdateText));
            Click(Loading()->OKBtn);
        }
        // The shutdown is checked one step after the click.
        Step();
        EXPECT_TRUE(engine->IsShutDown());
        // Counting as well as matching the text catches an address that is opened twice.
        EXPECT_EQ(CountLogged("OpenURL: "), c.opened.empty() ? 0 : 1);
        if (!c.opened.empty()) {
            EXPECT_TRUE(Logged(LogType::Log, "OpenURL: " + c.opened));
        }
        EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_WHOLE_PACKAGE"), c.opened.empty() ? 0 : 1);
        // Accepting an update must not leave a skip behind; only No to the optional question
        // stores one.
        EXPECT_EQ(SkipSetting(), "<none>");
    }
}

// An answer off the whitelist asks first; No sends the request again without the device identity.
TEST_F(VersionCheckTest, AnAnswerOffTheWhitelistAsksAndNoAsksAgainWithoutTheIdentity) {
    Answer a = DefaultAnswer();
    a.whiteList = 0;
    Serve(a);
    BootUpdate();
    ASSERT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kWhiteListText));
    Click(Loading()->NOBtn);
    // Both questions have the same text, so waiting for the second form first ties the next box to
    // the second answer.
    ASSERT_TRUE(WaitFor([this] { return server->Forms().size() == 2; }));
    ASSERT_TRUE(WaitForYesNo(ProcedureRequestVersionInfo::kWhiteListText));
    const auto forms = server->Forms();
    // The first request carries a real device identity and the repeated one carries the marker
    // value instead.
    EXPECT_NE(forms[0].mac, ResourceExtension::kNoWhitelist);
    EXPECT_FALSE(forms[0].mac.empty());
    EXPECT_EQ(forms[1].mac, ResourceExtension::kNoWhitelist);
    // Yes goes on with the answer already received, which is why the form count stays at two.
    Click(Loading()->YesBtn);
    EXPECT_TRUE(WaitForGame());
    EXPECT_EQ(server->Forms().size(), 2u);
}

// Without a network the notice comes again on every OK until a connection exists; nothing is requested before.
TEST_F(VersionCheckTest, WithoutANetworkTheNoticeRepeatsUntilAConnectionExists) {
    Serve(DefaultAnswer());
    // The connection goes away after the launch's own check.
    BootUpdate({}, [] { Device::SetReachability(NetworkReachability::NotReachable); });
    ASSERT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kNoNetworkText));
    EXPECT_TRUE(CurrentIs<ProcedureRequestVersionInfo>());
    Click(Loading()->OKBtn);
    ASSERT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kNoNetworkText));
    // Ten further steps give a stray request the chance to show up before the forms are checked.
    Step(10);
    EXPECT_TRUE(server->Forms().empty());
    // The connection returns while the notice is still open, and the next OK goes on to the single
    // request.
    Device::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Click(Loading()->OKBtn);
    EXPECT_TRUE(WaitForGame());
    EXPECT_EQ(server->Forms().size(), 1u);
}

// A request that fails, whatever the reason, shows notice 1003 without the reason; OK asks again.
TEST_F(VersionCheckTest, AFailedRequestShowsTheNoticeAndOkRequestsAgain) {
    DeadAddress dead;
    struct Case {
        const char* what;
        // Applied before the restart. The lambdas may refer to locals of this test because they
        // are called within its loop and nowhere else.
        std::function<void()> fault;
        const char* funnel;
    };
    // The funnel event separates two kinds of failure. A refused connection or an HTTP error
    // status counts as a connection error, even though the 500 carries valid JSON; an answer that
    // arrives but reports an error code or holds an undecodable payload counts as a JSON error.
    const std::vector<Case> cases{
        {"connection refused", [&] { Set(RuntimeConfig::VersionServiceUrl, dead.Url("/vmgmt/api/version")); },
         "GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR"},
        {"HTTP 500", [this] { server->SetAnswer("{}", 500); }, "GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR"},
        {"the service's error code", [this] { server->SetAnswer(R"({"code":3,"data":"","message":"closed"})"); },
         "GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR"},
        {"a payload that is not Base64", [this] { server->SetAnswer(R"({"code":0,"data":"%%%","message":""})"); },
         "GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        RestartUpdate();
        ASSERT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kRequestFailedText));
        EXPECT_EQ(bridge->Funnel(c.funnel), 1);
        // The third row's message contains "closed", and the player must not see the service's
        // reason.
        EXPECT_EQ(Loading()->boxTilte->Text().find("closed"), std::string::npos);
        Click(Loading()->OKBtn);  // the fault is still there: the notice comes again
        ASSERT_TRUE(WaitForOk(ProcedureRequestVersionInfo::kRequestFailedText));
        // One request from the start and one from the first OK.
        EXPECT_EQ(bridge->Funnel("GAME_CLIENT_UPDATE_CONNECT_ADDRESS"), 2);
        // Both repairs are made whichever fault the row used: the URL undoes the first row, the
        // default answer undoes the others. The next OK must then reach the game without another
        // restart.
        Set(RuntimeConfig::VersionServiceUrl, server->VersionUrl());
        Serve(DefaultAnswer());
        Click(Loading()->OKBtn);
        EXPECT_TRUE(WaitForGame());
        ExpectNoExceptions();
    }
}

}  // namespace
}  // namespace vornel::game::test
