/*
 * Tests the network switch, host lookup and the typed access to service settings. An override can
 * force the network on or off, and both the reachability queries and the lookup obey it. The
 * settings tests feed in bad, missing and shipped values and check which defaults take over.
 */
#include <gtest/gtest.h>

#include "platform/core/settings.hpp"
#include "platform/services/network.hpp"
#include "platform/services/services_config.hpp"

using qe::Network;

namespace {
class NetworkTest : public ::testing::Test {
protected:
    // The override is static, so it is cleared after each test, even one that stopped at a failed
    // assertion.
    void TearDown() override { Network::SetOverride(std::nullopt); }
};

TEST_F(NetworkTest, OverrideDecidesReachability) {
    Network::SetOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    EXPECT_FALSE(Network::AllowsTransfers());
    // Compares an optional: it must hold the value false, which is not the same as being empty.
    EXPECT_EQ(Network::Override(), false);
    Network::SetOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    EXPECT_TRUE(Network::AllowsTransfers());
    Network::SetOverride(std::nullopt);
    EXPECT_EQ(Network::Override(), std::nullopt);
    // With no override in place transfers are still allowed.
    EXPECT_TRUE(Network::AllowsTransfers());
}

TEST_F(NetworkTest, ResolvesANumericLoopbackAddress) {
    // A numeric address needs no name server, so the result doesn't depend on the machine's
    // network.
    auto r = Network::ResolveHost("127.0.0.1", 5);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.addresses.front(), "127.0.0.1");
}

TEST_F(NetworkTest, LookupFailsWithoutHostOrNetwork) {
    auto empty = Network::ResolveHost("", 5);
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(empty.error.empty());
    Network::SetOverride(false);
    // The same address resolves in the test above, so this failure comes from the override and not
    // from the host.
    auto off = Network::ResolveHost("127.0.0.1", 5);
    EXPECT_FALSE(off.ok);
    EXPECT_EQ(off.error, "network is off");
}

// Each value is judged by itself. A number where a URL belongs gives the empty string and a
// timeout of -1 gives 10, while the valid host and the false flag beside them are kept.
TEST(ServicesSettings, MalformedValuesFallBackToDefaults) {
    qe::Settings::SetForTest({{"services",
                               {{"remote_config_url", 12},
                                {"remote_config_timeout_seconds", -1},
                                {"dns_host", "example.invalid"},
                                {"analytics_dependency_ok", false}}}});
    EXPECT_EQ(qe::ServicesConfig::RemoteConfigUrl(), "");
    EXPECT_EQ(qe::ServicesConfig::RemoteConfigTimeoutSeconds(), 10);
    EXPECT_EQ(qe::ServicesConfig::DnsHost(), "example.invalid");
    EXPECT_FALSE(qe::ServicesConfig::AnalyticsDependencyOk());
    // With the whole section missing, the defaults apply to every key read below.
    qe::Settings::SetForTest(nlohmann::json::object());
    EXPECT_EQ(qe::ServicesConfig::RemoteConfigTimeoutSeconds(), 10);
    EXPECT_TRUE(qe::ServicesConfig::AnalyticsDependencyOk());
    EXPECT_EQ(qe::ServicesConfig::AnalyticsUploadUrl(), "");
}

TEST(ServicesSettings, ShippedSettingsHoldTheServiceKeys) {
    ASSERT_TRUE(qe::Settings::Load());
    const auto& s = qe::Settings::Section("services");
    // Looks for the keys themselves, since a getter would hide a missing one behind its default.
    for (const char* key : {"analytics_upload_url", "remote_config_url", "remote_config_timeout_seconds",
                            "analytics_dependency_ok", "dns_host"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(qe::ServicesConfig::RemoteConfigTimeoutSeconds(), 10);
}

}  // namespace
