/*
 * Checks which addresses WebPage accepts and that Open hands on just those. The filter test calls
 * IsOpenable directly on a table; the Open test runs in a fixture that replaces the opener with a
 * recorder and catches log output in a string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/WebPage.h"

using engine::WebPage;

namespace {

struct UrlCase {
    const char* url;
    bool openable;
};

class WebPageOpen : public ::testing::Test {
protected:
    WebPageOpen() {
        WebPage::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::Log::Capture(&log);
    }
    // The opener holds this and the log a pointer to a member, both set through static calls that
    // outlast the fixture. Without the reset a later test could write into a destroyed object.
    ~WebPageOpen() override {
        WebPage::SetOpener({});
        engine::Log::Capture(nullptr);
    }
    std::vector<std::string> opened;
    std::string log;
};

}  // namespace

TEST(WebPageFilter, OnlyHttpAndHttpsAddressesWithAHostPass) {
    // The scheme is matched without regard to case; a space, a line break, a byte outside ASCII or
    // an empty host is enough to fail.
    const UrlCase cases[] = {
        {"http://example.com", true},
        {"https://example.com/privacy?lang=en#top", true},
        {"HTTPS://Example.com", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-flag", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {" https://example.com", false},
        {"https://example.com\n--x", false},
        {"https://", false},
        {"http:///path", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"httpx://example.com", false},
        {"https://ex\xC3\xA4mple.com", false},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(WebPage::IsOpenable(c.url), c.openable) << "'" << c.url << "'";
}

TEST_F(WebPageOpen, RefusedAddressesNeverReachTheOpenerAndAreLogged) {
    EXPECT_FALSE(WebPage::Open("javascript:alert(1)"));
    EXPECT_FALSE(WebPage::Open("-flag"));
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(log.find("refusing to open 'javascript:alert(1)'"), std::string::npos);
    EXPECT_TRUE(WebPage::Open("https://example.com/terms"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms"}));
}
