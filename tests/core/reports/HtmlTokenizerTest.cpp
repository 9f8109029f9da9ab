#include "core/reports/HtmlTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace horvik::core {
namespace {

// Writes every call down as one short line.
class Recorder : public HtmlUser {
public:
    void startTag(const std::string& name) override { add("<" + name + ">"); }
    void endTag(const std::string& name) override { add("</" + name + ">"); }
    void text(const std::string& text) override { add("'" + text + "'"); }
    void attribute(const std::string& tag, const std::string& name, const std::string& value) override {
        add(tag + "." + name + "=" + value);
    }

    std::vector<std::string> events;
    std::size_t stopAfter = 0;

private:
    void add(std::string event) {
        events.push_back(std::move(event));
        stop = stopAfter != 0 && events.size() >= stopAfter;
    }
};

using Events = std::vector<std::string>;

Events tokens(std::string_view source) {
    Recorder r;
    tokenizeHtml(source, r);
    return r.events;
}

TEST(HtmlTokenizer, ReportsTagsTextAndAttributesInDocumentOrder) {
    struct Case {
        const char* source;
        Events events;
    };
    const Case cases[] = {
        // Text before every tag is reported, also when empty; text after the last '<' never is.
        {"<p>one</p>tail", {"''", "<p>", "'one'", "</p>"}},
        {"<B>x</B>", {"''", "<B>", "'x'", "</B>"}},
        // Start tag first, then its attributes: double, single, unquoted, and empty values.
        {R"(<a href="p2.html">)", {"''", "<a>", "a.href=p2.html"}},
        {"<td width='30%' >", {"''", "<td>", "td.width=30%"}},
        {"<img src=pic.png alt=x>", {"''", "<img>", "img.src=pic.png", "img.alt=x"}},
        {"<img src= alt=>", {"''", "<img>", "img.src=", "img.alt="}},
        // A value-less attribute is dropped without swallowing the next one's name.
        {"<td nowrap width=5%>", {"''", "<td>", "td.width=5%"}},
        // A line break with a space before the slash is a start tag; with the slash against the name it is not.
        {"<br />", {"''", "<br>"}},
        {"<br/>", {"''", "<br/>"}},
        // Processing instructions vanish; comments read as a tag of an unknown name.
        {"<?xml version='1.0'?><p>", {"''", "''", "<p>"}},
        {"<!-- note -->", {"''", "<!-->"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens(c.source), c.events) << c.source;
    }
}

TEST(HtmlTokenizer, StopsWhenTheUserAsks) {
    Recorder r;
    r.stopAfter = 2;
    tokenizeHtml("<title>t</title><body>b", r);
    EXPECT_EQ(r.events, (Events{"''", "<title>"}));
}

} // namespace
} // namespace horvik::core
