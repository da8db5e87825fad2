/*
 * Checks how marked-up text is split into text and sprite runs, each carrying its style. Parse
 * runs a source string over a base style of size 36, and Describe flattens the runs into short
 * strings, so a table row can state its result as a list. The tables cover recognised tags and
 * markup that stays literal; the last test goes through TextLabel, which brings its own style and
 * has to show later changes in what it returns.
 */
#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UI.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// One line per run: "T:text" or "S:name", then the styles that are on: b i u s, c=#rrggbb, z=size
// (the size only when it differs from the base 36).
std::vector<std::string> Describe(const RichText& rich) {
    std::vector<std::string> out;
    for (const TextRun& run : rich.runs()) {
        std::string line = run.kind == TextRun::Kind::Text ? "T:" + std::string(rich.TextOf(run))
                                                           : "S:" + std::string(rich.SpriteName(run));
        const TextStyle& s = run.style;
        std::string flags;
        if (s.bold) flags += " b";
        if (s.italic) flags += " i";
        if (s.underline) flags += " u";
        if (s.strikethrough) flags += " s";
        if (s.hasColor) {
            // Adding 0.5 before the cast rounds to the nearest value. Alpha is not printed, which
            // is why the #ff000080 row expects #ff0000.
            flags += fmt::format(" c=#{:02x}{:02x}{:02x}", static_cast<int>(s.color.r * 255 + 0.5f),
                                 static_cast<int>(s.color.g * 255 + 0.5f), static_cast<int>(s.color.b * 255 + 0.5f));
        }
        if (s.size != 36.0f) flags += fmt::format(" z={}", s.size);
        // Each flag brings a leading space and substr(1) drops the first one. Without flags the
        // string is empty and substr(1) would throw, hence the branch.
        out.push_back(line + (flags.empty() ? "" : "|" + flags.substr(1)));
    }
    return out;
}

// The result holds copies of the text, so it outlives the local RichText.
std::vector<std::string> Parse(const char* source, bool rich = true) {
    TextStyle base;
    base.size = 36.0f;
    RichText text;
    text.Parse(source, base, rich);
    return Describe(text);
}

using Runs = std::vector<std::string>;

}  // namespace

TEST(RichTextTest, TagsBecomeStyledRuns) {
    struct Case {
        const char* source;
        Runs runs;
    };
    // A closing tag ends its own kind, whatever was opened in between: </b> leaves the colour on
    // for z. Repeated tags nest, so x and y are both bold and share one run. Against the base of
    // 36, 50% gives 18 and +4 gives 40, while a bare 20 is absolute.
    const Case cases[] = {
        {"Hello", {"T:Hello"}},
        {"", {}},
        {R"(<sprite name="Coin">1,250)", {"S:Coin", "T:1,250"}},
        {R"(x<sprite name=Coin><sprite="Icons" name='Gem' tint=1>)", {"T:x", "S:Coin", "S:Gem"}},
        {"Jump <s>3 times</s>!", {"T:Jump ", "T:3 times|s", "T:!"}},
        {"<b>x<color=#ff0000>y</b>z</color>w", {"T:x|b", "T:y|b c=#ff0000", "T:z|c=#ff0000", "T:w"}},
        {"<color=#00F>a<color=\"#ff000080\">b</color>c</color>", {"T:a|c=#0000ff", "T:b|c=#ff0000", "T:c|c=#0000ff"}},
        {"<B><I>loud</i></b>", {"T:loud|b i"}},
        {"<b><b>x</b>y</b>z", {"T:xy|b", "T:z"}},
        {"<size=50%>half</size><size=+4>more</size><size=20>pt", {"T:half|z=18", "T:more|z=40", "T:pt|z=20"}},
        {"<u>under", {"T:under|u"}},
        {"a<br>b", {"T:a\nb"}},
        {"<color=red>r", {"T:r|c=#ff0000"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.source), c.runs) << c.source;
}

TEST(RichTextTest, UnknownAndMalformedMarkupStaysAsWritten) {
    struct Case {
        const char* source;
        Runs runs;
    };
    // Rejected markup joins the surrounding text in the same run. Known closing tags with nothing
    // open are dropped instead, so only "stray" remains of that row.
    const Case cases[] = {
        {"<wave>hi</wave>", {"T:<wave>hi</wave>"}},
        {"<color=nope>x", {"T:<color=nope>x"}},
        {"<color=#12345>x", {"T:<color=#12345>x"}},
        {"<size=big>x", {"T:<size=big>x"}},
        {"<size=-40>x", {"T:<size=-40>x"}},
        {"<sprite>", {"T:<sprite>"}},
        {R"(<sprite name="Coin>x)", {R"(T:<sprite name="Coin>x)"}},
        {"<b", {"T:<b"}},
        {"<>", {"T:<>"}},
        {"<b x>y", {"T:<b x>y"}},
        {"a < b and <b>c", {"T:a < b and ", "T:c|b"}},
        {"<<b>x", {"T:<", "T:x|b"}},
        {"</b>stray</color></size>", {"T:stray"}},
        {"<s>never closed", {"T:never closed|s"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.source), c.runs) << c.source;
}

TEST(RichTextTest, WithoutRichTextEverythingIsLiteral) { EXPECT_EQ(Parse("<b>x</b>", false), (Runs{"T:<b>x</b>"})); }

TEST(RichTextTest, LabelsParseWithTheirOwnStyleAndReparseOnChange) {
    RegisterUITypes();
    Engine engine;
    auto* label = GameObject::Create("Cost")->AddComponent<TextLabel>();
    // Matches the base size in Describe, which keeps z= out of the expected strings.
    label->SetFontSize(36);
    label->SetText(R"(<sprite name="Coin">{0})");
    EXPECT_EQ(Describe(label->parsed()), (Runs{"S:Coin", "T:{0}"}));

    label->SetText(R"(<sprite name="Coin">1,500)");
    label->SetStrikethrough(true);  // a completed challenge
    // Read after two setters, so both the new text and the new style must show.
    EXPECT_EQ(Describe(label->parsed()), (Runs{"S:Coin|s", "T:1,500|s"}));
    // Sprites add no characters to the plain text.
    EXPECT_EQ(label->parsed().text(), "1,500");
    EXPECT_TRUE(label->IsWorldSpace()) << "no canvas above it";

    label->SetRichText(false);
    // Taken literally, the sprite tag and the amount form one run instead of two.
    EXPECT_EQ(label->runs().size(), 1u);
}
