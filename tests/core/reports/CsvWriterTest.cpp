#include "core/reports/CsvWriter.h"

#include <gtest/gtest.h>

namespace horvik::core {
namespace {

TEST(CsvWriter, QuotesEveryFieldAndDoublesInnerQuotes) {
    struct Case {
        std::vector<std::string> fields;
        std::string line;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, R"("a","b","c")"},
        {{""}, R"("")"},
        {{}, ""},
        {{"say \"hi\"", "1,5", "12"}, R"("say ""hi""","1,5","12")"},
        {{"\"", "", ""}, R"("""","","")"},
        {{"two\r\nlines"}, "\"two\r\nlines\""}, // kept as it is: readers take quoted line breaks
        {{"Zürich €"}, "\"Zürich €\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvLine(c.fields), c.line) << c.line;
}

TEST(CsvWriter, BuildsLinesFieldByFieldAndEndsEachWithCrLf) {
    CsvWriter csv;
    csv.field("Date");
    csv.field("Length");
    csv.endLine();
    csv.line({"2026-12-13", "1:30"});
    csv.endLine(); // an empty line: the fields were cleared by the line before
    ASSERT_EQ(csv.lines().size(), 3U);
    EXPECT_EQ(csv.text(), "\"Date\",\"Length\"\r\n\"2026-12-13\",\"1:30\"\r\n\r\n");
}

} // namespace
} // namespace horvik::core
