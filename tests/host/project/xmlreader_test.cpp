#include "host/project/xmlreader.h"

#include <gtest/gtest.h>

namespace {

using host::ParseXml;
using host::TXmlElement;

TEST(XmlReader, ReadsElementsAttributesAndReferences) {
    const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<!DOCTYPE CONFIG [ <!ENTITY x \"y\"> ]>\n"
                             "<!-- made by hand -->\n"
                             "<CONFIG>\n"
                             "  <A Value='it&apos;s &lt;1&gt; &amp; &quot;q&quot;'/>\n"
                             "  <B Value=\"caf&#233; &#x20AC;\" Other = \"2\" ></B>\n"
                             "  <C>one<!-- no -->&amp;<![CDATA[<two>]]></C>\n"
                             "  <Deep><Er><Value Value=\"3\"/></Er></Deep>\n"
                             "  <A Value=\"second\"/>\n"
                             "</CONFIG>\n";
    const std::unique_ptr<TXmlElement> root = ParseXml(text, "p.lpi");
    ASSERT_EQ(root->Name(), "CONFIG");
    ASSERT_EQ(root->Children().size(), 5u);
    EXPECT_EQ(*root->Child("A")->Attribute("Value"), "it's <1> & \"q\"");
    EXPECT_EQ(root->Child("A")->Line(), 5);
    // References come out as UTF-8: 233 is U+00E9, the bytes C3 A9, and hexadecimal 20AC is the
    // three bytes E2 82 AC.
    EXPECT_EQ(*root->Child("B")->Attribute("Value"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(*root->Child("B")->Attribute("Other"), "2");
    EXPECT_EQ(root->Child("B")->Attribute("value"), nullptr); // XML names keep their case
    // The text on both sides of the comment is joined without it, and the CDATA section keeps
    // <two> as characters instead of opening an element.
    EXPECT_EQ(root->Child("C")->Text(), "one&<two>");
    EXPECT_EQ(*root->Find("Deep/Er/Value")->Attribute("Value"), "3");
    EXPECT_EQ(root->Find("Deep/Nothing/Value"), nullptr);
    EXPECT_EQ(root->Child("Missing"), nullptr);
}

TEST(XmlReader, MalformedTextNamesLineAndColumn) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"", "p.lpi(1,1): the root element is missing"},
        {"<A>\n  <B>\n</A>", "p.lpi(3,1): </A> closes <B>"},
        {"<A>\n  <B Value=\"1/>\n</A>", "p.lpi(3,1): '<' in an attribute value"},
        {"<A Value=1/>", "p.lpi(1,10): a quoted attribute value is expected"},
        {"<A B=\"1\"C=\"2\"/>", "p.lpi(1,9): a space is expected between attributes"},
        {"<A B=\"1\" B=\"2\"/>", "p.lpi(1,10): the attribute B is given twice"},
        {"<A>&nbsp;</A>", "p.lpi(1,4): unknown entity '&nbsp;'"},
        {"<A>&#xD800;</A>", "p.lpi(1,4): bad character reference '&#xD800;'"},
        {"<A>&#0;</A>", "p.lpi(1,4): bad character reference '&#0;'"},
        {"<A>a & b</A>", "p.lpi(1,6): '&' that starts no reference"},
        {"<A>\n<!-- open", "p.lpi(2,1): unterminated comment"},
        {"<A>text", "p.lpi(1,8): the element <A> is not closed"},
        {"<A/><B/>", "p.lpi(1,5): text after the root element"},
        {"<A", "p.lpi(1,3): unterminated start tag <A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseXml(c.Text, "p.lpi");
            ADD_FAILURE() << "no error";
        } catch (const host::EXmlError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

// Brackets and '>' inside the document type's quoted literals and comments are text.
TEST(XmlReader, ADocumentTypeWhoseLiteralsHoldBracketsIsSkippedWhole) {
    for (const char* doctype : {"<!DOCTYPE CONFIG [<!ENTITY a \"]>\">]>",
                                "<!DOCTYPE CONFIG [<!ENTITY a ']>'> <!-- ]> --> ]>",
                                "<!DOCTYPE CONFIG SYSTEM \"x>y\">"}) {
        SCOPED_TRACE(doctype);
        const std::string text = std::string(doctype) + "\n<CONFIG><A V=\"1\"/></CONFIG>\n";
        EXPECT_EQ(*ParseXml(text, "p.lpi")->Child("A")->Attribute("V"), "1");
    }
    try {
        ParseXml("<!DOCTYPE CONFIG [<!ENTITY a \"]>\n<CONFIG/>", "p.lpi");
        ADD_FAILURE() << "no error";
    } catch (const host::EXmlError& e) {
        EXPECT_STREQ(e.what(), "p.lpi(1,30): unterminated literal in the document type");
    }
}

TEST(XmlReader, NestingWithoutEndIsRefusedNotOverflowed) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<A>";
    // The missing end tags make this text an error at any depth; the point is that the parser gets
    // to throw it before 100000 levels exhaust the stack.
    EXPECT_THROW(ParseXml(text, "p.lpi"), host::EXmlError);
    std::string fine;
    for (int i = 0; i < 200; ++i)
        fine += "<A>";
    for (int i = 0; i < 200; ++i)
        fine += "</A>";
    // Ordinary deep nesting must still pass, so any depth limit has to allow at least 200 levels.
    EXPECT_EQ(ParseXml(fine, "p.lpi")->Name(), "A");
}

} // namespace
