/*
 * Drives the planner's input controls as a user or calling code would, then checks the text,
 * number or position each one ends up with. Every test builds its own controls on the stack, so no
 * state passes between tests. Where notification matters, a lambda is hooked to the control's
 * change or click event and counts or records the calls. The expected counts therefore depend on
 * when the hook is attached and on which calls leave the control as it was.
 */
#include <gtest/gtest.h>

#include "controls/ComboBox.h"
#include "controls/Gauge.h"
#include "core/PlannerError.h"
#include "controls/RadioButton.h"
#include "controls/ScrollBar.h"
#include "controls/SpinEdit.h"

namespace {

struct SpinCase {
    int32_t min, max;
    int32_t set;
    const char* expectedText;
};

TEST(SpinEditTest, SetValueClampsOnlyWhenLimitsDiffer) {
    // In the last row -10 is raised to 0 and not then compared with -5; a second check would give
    // "-5".
    const SpinCase cases[] = {
        {0, 11442, 99999, "11442"}, {0, 11442, -5, "0"},  {0, 11442, 500, "500"},
        {0, 0, 5000, "5000"},       {0, 0, -100, "-100"},  // equal limits clamp nothing
        {0, -5, 100, "-5"},         {0, -5, -10, "0"},     // a negative upper limit: lower checked first
    };
    for (const SpinCase& c : cases) {
        TSpinEdit field("f", {});
        // Limits go in before the value because changing a limit leaves existing text alone.
        field.SetMinValue(c.min);
        field.SetMaxValue(c.max);
        field.SetValue(c.set);
        EXPECT_EQ(field.Text(), c.expectedText) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(SpinEditTest, ValueReadsTextWithoutClampingAndFailsToLowerLimit) {
    TSpinEdit field("f", {});
    field.SetMaxValue(100);
    // 20000 comes back whole despite the maximum of 100. "12.5" is not cut to 12 but fails as a
    // number and gives the lower limit, here 0, so a failure looks the same as a real zero. A
    // leading $ marks hexadecimal.
    const std::pair<const char*, int32_t> cases[] = {{"20000", 20000}, {"", 0},   {"-", 0},  {"12.5", 0},
                                                     {"abc", 0},       {"05", 5}, {"+5", 5}, {"$10", 16}};
    for (auto [text, value] : cases) {
        field.UserEdited(text);
        EXPECT_EQ(field.Value(), value) << text;
    }
}

TEST(SpinEditTest, ReportsChangeOnlyWhenTextReallyChanges) {
    TSpinEdit field("f", {});
    field.SetMaxValue(100);
    int changes = 0;
    field.OnChange = [&] { ++changes; };
    field.SetValue(0);  // already "0"
    EXPECT_EQ(changes, 0);
    field.SetValue(50);
    field.SetText("50");
    EXPECT_EQ(changes, 1);
    field.SetMaxValue(10);  // a new limit does not re-check the text
    EXPECT_EQ(field.Text(), "50");
    EXPECT_EQ(changes, 1);
}

TEST(SpinEditTest, StepsAndFocusClampWithinLimits) {
    TSpinEdit field("f", {});
    field.SetMaxValue(11442);
    field.SetValue(11440);
    // The second step reaches 11442 and the other three must stay there.
    for (int i = 0; i < 5; ++i) field.StepUp();
    EXPECT_EQ(field.Text(), "11442");
    field.UserEdited("99999");
    EXPECT_EQ(field.Text(), "99999");  // typed text stands while typing
    field.FocusLost();
    EXPECT_EQ(field.Text(), "11442");
    field.UserEdited("");
    field.FocusLost();  // empty reads as 0, which is in range: stays empty
    EXPECT_EQ(field.Text(), "");

    // With no limits set both are equal, so 99999 stands, yet stepping must still stop at
    // INT32_MAX instead of overflowing.
    TSpinEdit unbounded("u", {});
    unbounded.SetValue(99999);
    unbounded.StepUp();
    EXPECT_EQ(unbounded.Text(), "100000");
    unbounded.SetValue(INT32_MAX);
    unbounded.StepUp();
    EXPECT_EQ(unbounded.Value(), INT32_MAX);
}

TEST(SpinEditTest, TypingFilterRefusesEnterAndLetters) {
    // Passing this filter does not make the text a number: '.' is let through although "12.5"
    // cannot be read.
    for (char c : std::string("0123456789+-.\b\x03\x16")) EXPECT_TRUE(TSpinEdit::IsValidChar(c)) << int(c);
    for (char c : std::string("\raZ ,/*")) EXPECT_FALSE(TSpinEdit::IsValidChar(c)) << int(c);
}

TEST(ScrollBarTest, ClampsPositionAndReportsOnlyRealMoves) {
    TScrollBar slider("s", {});
    slider.SetParams(11442, 0, 11442);
    int changes = 0;
    slider.OnChange = [&] { ++changes; };
    // Clamped to 11442, where the thumb already stands, so nothing is reported.
    slider.SetPosition(99999);
    EXPECT_EQ(changes, 0);
    slider.SetMax(5000);  // lowering the maximum moves the thumb
    EXPECT_EQ(slider.Position(), 5000);
    EXPECT_EQ(changes, 1);
    slider.SetPosition(-3);
    EXPECT_EQ(slider.Position(), 0);
    EXPECT_EQ(changes, 2);
}

TEST(GaugeTest, PercentIsTruncatedAndZeroForEmptyRange) {
    const struct {
        int32_t max, progress, percent;
    } cases[] = {{18250, 9125, 50}, {11442, 11442, 100}, {3, 1, 33},
                 {0, 5, 0},         {100, 150, 100},     {INT32_MAX, INT32_MAX, 100}};
    // The rows cover rounding down (33.3 gives 33), a zero maximum that must not be divided by,
    // and INT32_MAX, where progress times 100 would not fit in 32 bits.
    for (auto c : cases) {
        TGauge gauge("g", {});
        gauge.SetMaxValue(c.max);
        gauge.SetProgress(c.progress);
        EXPECT_EQ(gauge.PercentDone(), c.percent) << c.max << " " << c.progress;
    }
    TGauge gauge("g", {});
    gauge.SetMaxValue(200);
    gauge.SetProgress(50);
    // A quarter of 221 is 55.25, cut to 55.
    EXPECT_EQ(gauge.BarWidth(221), 55);
    EXPECT_EQ(gauge.PercentText(), "25%");
}

TEST(GaugeTest, RefusesNegativeMaximumAndLowersProgress) {
    TGauge gauge("g", {});
    gauge.SetMaxValue(11442);
    gauge.SetProgress(11442);
    gauge.SetMaxValue(100);
    EXPECT_EQ(gauge.Progress(), 100);
    try {
        gauge.SetMaxValue(-1);
        FAIL() << "negative maximum accepted";
    } catch (const PlannerError& error) {
        EXPECT_STREQ(error.what(), "Value must be between 1 and 2147483647");
    }
    // The refused call must leave the earlier maximum in place.
    EXPECT_EQ(gauge.MaxValue(), 100);
    gauge.SetMaxValue(0);
    EXPECT_EQ(gauge.Progress(), 0);
}

TEST(ComboBoxTest, CompletesTypedBeginningInTheItemsSpelling) {
    TComboBox box("c", {}, {"Random Load ...", "Full Load", "Half Load", "Empty Load"}, "manual cargo load ...");
    std::vector<std::string> changes;
    box.OnChange = [&] { changes.push_back(box.Text()); };
    box.UserEdited("");
    box.TypeChar('f');
    EXPECT_EQ(box.Text(), "Full Load");
    // Only the typed "f" counts as entered; the selection starts after it, so the next key
    // replaces the completed rest.
    EXPECT_EQ(box.SelStart(), 1u);
    box.TypeChar('U');  // still the item, whatever the case typed
    EXPECT_EQ(box.Text(), "Full Load");
    EXPECT_EQ(box.SelStart(), 2u);
    box.UserEdited("");
    box.TypeChar('H');
    EXPECT_EQ(box.Text(), "Half Load");
    box.TypeChar('x');  // replaces the selected completion
    EXPECT_EQ(box.Text(), "Hx");
    box.PickItem(3);
    EXPECT_EQ(box.Text(), "Empty Load");
    // Seven actions give six entries, because typing 'U' moved the selection but left the text
    // unchanged.
    EXPECT_EQ(changes, (std::vector<std::string>{"", "Full Load", "", "Half Load", "Hx", "Empty Load"}));
}

TEST(RadioButtonTest, ClickRunsOnlyWhenNotSelected) {
    TRadioButton cargo("r1", {}, "Load Cargo..."), fuel("r2", {}, "Load Fuel...");
    // Each button must list the other, since selecting one clears the buttons it knows as
    // siblings.
    cargo.Siblings = {&fuel};
    fuel.Siblings = {&cargo};
    cargo.SetChecked(true);
    int cargoClicks = 0, fuelClicks = 0;
    cargo.OnClick = [&] { ++cargoClicks; };
    fuel.OnClick = [&] { ++fuelClicks; };
    cargo.Click();
    EXPECT_EQ(cargoClicks, 0);
    fuel.Click();
    EXPECT_TRUE(fuel.Checked());
    EXPECT_FALSE(cargo.Checked());
    EXPECT_EQ(fuelClicks, 1);
}

}  // namespace
