// The binder of a dialog table over every member kind: an untouched field gives back its exact
// value (bit for bit, at the ends of each type's range), a typed one is read through its rule
// (range, rounding, shown unit, path transform), and the binder names the fields the user changed.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/NumberFormat.h"
#include "platform/ScriptedServices.h"

namespace {

// The tests run a table dialog the way a user would and compare the record that comes out with the
// record that went in. A row of kRows ties a control to one member of the record and gives the
// rule for reading it, and BinderDialog builds the dialog from those rows. Three functions supply
// starting records, Type and ClickOk send keys and clicks, and Record() and the collected messages
// show the outcome. The text a field shows is the reference for whether the user changed it, so a
// starting value and the text typed over it have to differ on screen.
struct Stored {
    double length = 0.0;   // plain, four decimals
    double share = 0.0;    // 0..100, two decimals, rounded to them
    float scale = 0.0F;    // a float member
    int count = 0;         // a whole number, whole part of what is typed
    int steps = 0;         // 1..1000, rounded to the nearest
    unsigned pockets = 0U; // unsigned
    int64_t ticks = 0;     // 64 bits
    double angle = 0.0;    // radians, shown in degrees
    double feed = 0.0;     // mm/s, shown in the configured feed unit
    double speed = 0.0;    // revolutions per second, shown per minute
    double depth = 0.0;    // may be unset ("- ? -")
    double gap = 0.0;      // the magnitude of what is typed, may be unset
    std::string folder;    // a path, shown with backslashes
    unsigned capacity = 1; // 1..256, a number typed outside held to the nearer end
    double power = 0.0;    // 0..100, a number typed outside held to the nearer end
    double rapid = 0.0;    // mm/s, shown in the configured feed unit as a plain number
    double lean = 0.0;     // shown with its sign, also while disabled; may be unset
    double rate = 0.0;     // shown to two significant digits and two decimals
};

// The ids are also the case labels of a switch further down, so two equal numbers would not
// compile.
constexpr int kLength = 1001;
constexpr int kShare = 1002;
constexpr int kScale = 1003;
constexpr int kCount = 1004;
constexpr int kSteps = 1005;
constexpr int kPockets = 1006;
constexpr int kTicks = 1007;
constexpr int kAngle = 1008;
constexpr int kFeed = 1009;
constexpr int kSpeed = 1010;
constexpr int kDepth = 1011;
constexpr int kFolder = 1012;
constexpr int kGap = 1013;
constexpr int kCapacity = 1014;
constexpr int kPower = 1015;
constexpr int kRapid = 1016;
constexpr int kLean = 1017;
constexpr int kRate = 1018;

// The direction from record to field: "/data/profiles" is shown as "\data\profiles". Works on a
// copy, so the stored path is unaffected.
std::string Backslashed(const std::string& path) {
    std::string shown = path;
    for (char& c : shown)
        c = c == '/' ? '\\' : c;
    return shown;
}
// The direction from field to record, applied to typed text. It undoes Backslashed just for paths
// that held no backslash of their own: a stored "a\b" would come back as "a/b", which is one more
// reason an untouched field must not be read again.
std::string Slashed(const std::string& shown) {
    std::string path = shown;
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    return path;
}

// The modifiers after a binding decide what happens to an unusual entry. Within on its own refuses
// a number outside the range, while Within with Clamped takes the nearer end: 150 typed into share
// is refused, typed into power it becomes 100. OrUnset lets a field hold no value. The two button
// rows carry a caption in place of a binding.
constexpr DialogRow<Stored> kRows[] = {
    {{kLength, ControlKind::Edit, {4, 4, 60, 12}}, BindNumber(&Stored::length, 4)},
    {{kShare, ControlKind::Edit, {4, 18, 60, 12}},
     BindNumber(&Stored::share, 2).Within(0, 100, Rounding::Decimals)},
    {{kScale, ControlKind::Edit, {4, 32, 60, 12}}, BindNumber(&Stored::scale, 3)},
    {{kCount, ControlKind::Edit, {4, 46, 60, 12}}, Bind(&Stored::count)},
    {{kSteps, ControlKind::Edit, {4, 60, 60, 12}}, Bind(&Stored::steps).Within(1, 1000, Rounding::Nearest)},
    {{kPockets, ControlKind::Edit, {4, 74, 60, 12}}, Bind(&Stored::pockets)},
    {{kTicks, ControlKind::Edit, {4, 88, 60, 12}}, Bind(&Stored::ticks)},
    {{kAngle, ControlKind::Edit, {70, 4, 60, 12}}, BindAngle(&Stored::angle, 4)},
    {{kFeed, ControlKind::Edit, {70, 18, 60, 12}}, BindFeed(&Stored::feed, 3)},
    {{kSpeed, ControlKind::Edit, {70, 32, 60, 12}}, BindSpeed(&Stored::speed, 0)},
    {{kDepth, ControlKind::ValueEdit, {70, 46, 60, 12}}, BindNumber(&Stored::depth, 3).OrUnset()},
    {{kFolder, ControlKind::Edit, {70, 60, 60, 12}},
     BindPath(&Stored::folder, PathTransform{Backslashed, Slashed})},
    {{kGap, ControlKind::ValueEdit, {70, 74, 60, 12}}, BindNumber(&Stored::gap, 3).Magnitude().OrUnset()},
    {{kCapacity, ControlKind::Edit, {136, 4, 40, 12}}, Bind(&Stored::capacity).Within(1, 256).Clamped()},
    {{kPower, ControlKind::ValueEdit, {136, 18, 40, 12}},
     BindNumber(&Stored::power, 3).Within(0, 100).Clamped()},
    {{kRapid, ControlKind::ValueEdit, {136, 32, 40, 12}},
     BindFeed(&Stored::rapid, 2).PlainNumber().OrUnset()},
    {{kLean, ControlKind::ValueEdit, {70, 88, 60, 12}}, BindNumber(&Stored::lean, 3).ShownAsIs().OrUnset()},
    {{kRate, ControlKind::ValueEdit, {4, 102, 60, 12}},
     BindNumber(&Stored::rate, 2).Significant(2).OrUnset()},
    {{kDialogOk, ControlKind::OkButton, {70, 100, 50, 14}, AppStringId::DialogOk}},
    {{kDialogCancel, ControlKind::CancelButton, {124, 100, 50, 14}, AppStringId::DialogCancel}},
};
// Refers to kRows, so a row added there becomes part of the dialog without a change here.
constexpr DialogTemplate<Stored> kDialog{AppStringId::AreaCaption, 180, 120, kRows};

// Feeds in mm/min: the configuration's feed_unit 2.
constexpr int32_t kFeedInMmPerMinute = 2;

// Keeps the id beside the text, so a test can check which message was given without depending on
// its wording, and search the text for the number typed.
struct Message {
    int32_t id;
    std::string text;
};

class BinderDialog : public TableDialog<Stored> {
public:
    // The callback captures this and appends to messages, a member that is constructed after the
    // base class. It may therefore run only once the base constructor has finished.
    explicit BinderDialog(const Stored& values)
        : TableDialog<Stored>(kDialog, values, [this](int32_t id, const std::string& text) {
              messages.push_back({id, text});
          }) {
        // The unit is set before the values are shown, so that the feed fields are written in
        // mm/min: a stored 10 mm/s appears as 600.000.
        Binder().SetFeedUnit(kFeedInMmPerMinute);
        ShowValues();
    }
    QString Text(int id) const { return Control<QLineEdit>(id)->text(); }
    // Sends key events instead of setting the text, so the field sees what a user's typing would
    // give it. The explicit Delete matters for an empty text: keyClicks then sends nothing, and
    // without the Delete the old content would stay.
    void Type(int id, const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Tells by the dialog's result whether the click was accepted. When a field refuses its text
    // the dialog is not accepted and this returns false, with the reason in messages.
    bool ClickOk() {
        QTest::mouseClick(Control<QPushButton>(kDialogOk), Qt::LeftButton);
        return result() == QDialog::Accepted;
    }
    // Collects over the whole life of the dialog and is not cleared, so a test that expects
    // exactly one message clicks OK once on a fresh dialog.
    std::vector<Message> messages;
};

// Every member at an end of its range (or a value its field cannot show exactly).
Stored AtTheEnds() {
    Stored r;
    // Reading the shown text back would give plain zero, so this value survives only if the stored
    // number itself is kept.
    r.length = std::numeric_limits<double>::denorm_min(); // shows as 0.0000
    r.share = 100.0;
    r.scale = std::numeric_limits<float>::max();
    r.count = std::numeric_limits<int>::min();
    r.steps = 1000;
    r.pockets = std::numeric_limits<unsigned>::max();
    r.ticks = std::numeric_limits<int64_t>::min();
    r.angle = 2.0 * std::numbers::pi; // 360 degrees, not exactly on the way back
    r.feed = 1.0 / 3.0;               // 20 mm/min, not exactly on the way back
    r.speed = 0.1;                    // 6 per minute, not exactly on the way back
    r.depth = kNoValue;
    r.gap = -0.123456789; // a sign stored stays while untouched
    r.folder = "/data/profiles";
    // Reading this field would clamp 0 to 1, so a 0 in the result proves that the field was not
    // read.
    r.capacity = 0;      // below the range: shown and kept while untouched
    r.power = 150.0;     // above the range: likewise
    r.rapid = 1.0 / 7.0; // 8.57143 mm/min, not exactly on the way back
    r.lean = -0.123456789; // shown as "-0.123"
    // The significant digits are applied before the decimals: 12.3456 becomes 12 and is then
    // written with two decimals. Two decimals alone would give 12.35.
    r.rate = 12.3456;      // shown as "12.00"
    return r;
}
// Starts from the first record and replaces what has a second extreme. The angle, feed, speed and
// folder keep the values set by AtTheEnds.
Stored AtTheOtherEnds() {
    Stored r = AtTheEnds();
    r.length = -std::numeric_limits<double>::max();
    r.share = 0.0;
    r.scale = std::numeric_limits<float>::denorm_min();
    r.count = std::numeric_limits<int>::max();
    r.steps = 1;
    r.pockets = 0;
    r.ticks = std::numeric_limits<int64_t>::max();
    r.depth = 0.123456789;
    // Its first nonzero digit is the fourth decimal and the field shows three, so the text holds
    // nothing of the number.
    r.gap = 0.000123456789;
    r.capacity = 256;
    r.power = 0.0;
    r.rapid = kNoValue;
    r.lean = kNoValue;
    // Two significant digits give 0.012, and the two decimals then cut that to 0.01.
    r.rate = 0.0123456; // shown as "0.01"
    return r;
}

// Every member inside its range, away from the ends.
Stored InTheMiddle() {
    // These values fit the rules of their fields, and their shown text differs from what the
    // typing test enters. An entry equal to the shown text would not count as a change, and the
    // check of the touched ids would fail.
    Stored r;
    r.length = 12.5;
    r.share = 50.0;
    r.scale = 1.5F;
    r.count = 3;
    r.steps = 10;
    r.pockets = 6;
    r.ticks = 1000;
    r.angle = 0.5;
    r.feed = 20.0;
    r.speed = 100.0;
    r.depth = 1.0;
    r.gap = 4.0;
    r.folder = "/data";
    r.capacity = 12;
    r.power = 50.0;
    r.rapid = 100.0;
    r.lean = 2.0;
    r.rate = 5.0;
    return r;
}

// Floating-point members are compared by their bits because == takes 0.0 and -0.0 for equal and a
// NaN for unequal to itself. EXPECT lets one run report each member that differs. A member added
// to Stored has to be added here too, or a change to it goes unnoticed.
void ExpectBitIdentical(const Stored& got, const Stored& want) {
    EXPECT_EQ(std::bit_cast<uint64_t>(got.length), std::bit_cast<uint64_t>(want.length));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.share), std::bit_cast<uint64_t>(want.share));
    EXPECT_EQ(std::bit_cast<uint32_t>(got.scale), std::bit_cast<uint32_t>(want.scale));
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.steps, want.steps);
    EXPECT_EQ(got.pockets, want.pockets);
    EXPECT_EQ(got.ticks, want.ticks);
    EXPECT_EQ(std::bit_cast<uint64_t>(got.angle), std::bit_cast<uint64_t>(want.angle));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.feed), std::bit_cast<uint64_t>(want.feed));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.speed), std::bit_cast<uint64_t>(want.speed));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.depth), std::bit_cast<uint64_t>(want.depth));
    EXPECT_EQ(got.folder, want.folder);
    EXPECT_EQ(std::bit_cast<uint64_t>(got.gap), std::bit_cast<uint64_t>(want.gap));
    EXPECT_EQ(got.capacity, want.capacity);
    EXPECT_EQ(std::bit_cast<uint64_t>(got.power), std::bit_cast<uint64_t>(want.power));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.rapid), std::bit_cast<uint64_t>(want.rapid));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.lean), std::bit_cast<uint64_t>(want.lean));
    EXPECT_EQ(std::bit_cast<uint64_t>(got.rate), std::bit_cast<uint64_t>(want.rate));
}

} // namespace

// Runs both extreme records through an OK with nothing typed. Capacity 0 and power 150 lie outside
// their ranges, yet no message may appear, since the rules apply to typed text.
TEST(DialogBinder, AnUntouchedOkGivesBackEveryValueBitForBitAtTheEndsOfItsRange) {
    for (const Stored& given : {AtTheEnds(), AtTheOtherEnds()}) {
        BinderDialog dialog(given);
        dialog.show();
        // Stops here on failure, as comparing the record means little if the dialog was not
        // accepted.
        ASSERT_TRUE(dialog.ClickOk());
        EXPECT_TRUE(dialog.Binder().TouchedIds().empty());
        EXPECT_TRUE(dialog.messages.empty());
        ExpectBitIdentical(dialog.Record(), given);
    }
}

TEST(DialogBinder, ShowsEachValueInItsShownUnitAndForm) {
    // The four members replaced below get values whose shown numbers are easy to check by hand: a
    // quarter turn is 90 degrees, 10 mm/s is 600 mm/min, 2.5 per second is 150 per minute and 100
    // mm/s is 6000 mm/min.
    Stored given = AtTheEnds();
    given.angle = std::numbers::pi / 2.0;
    given.feed = 10.0;
    given.speed = 2.5;
    given.rapid = 100.0;
    BinderDialog dialog(given);
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {kLength, "0.0000"},
        {kShare, "100.00"},
        {kCount, "-2147483648"},
        {kPockets, "4294967295"},
        {kTicks, "-9223372036854775808"},
        {kAngle, "90.0000"},
        {kFeed, "600.000"},
        {kSpeed, "150"},
        {kDepth, "- ? -"},
        {kFolder, "\\data\\profiles"},
        {kCapacity, "0"},
        {kPower, "150.000"},
        {kRapid, "6000"}, // no trailing zeros
        {kLean, "-0.123"},
        {kRate, "12.00"},
    };
    // The dialog need not be visible for this, since its constructor has already filled the
    // fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(dialog.Text(c.id), QString::fromUtf8(c.text));
    }
}

// Types one entry per fresh dialog, checks the member it belongs to, then checks that the other
// members did not move.
TEST(DialogBinder, ATypedValueIsReadThroughItsRule) {
    // Similar entries show where the rules part: 7.9 in count loses its fraction and gives 7,
    // while 2.5 in steps is rounded to 3. The entry -9007199254740993 is -(2^53 + 1), which a
    // double cannot hold, so it comes through only if ticks is read without passing through one.
    // In capacity 0*5 is worked out first, and the resulting 0 is then held to 1.
    const struct Case {
        const char* what;
        int id;
        const char* typed;
        // A plain function pointer, so the lambdas in the table cannot capture anything and have
        // to judge by the record alone.
        void (*check)(const Stored&);
    } cases[] = {
        {"a double as typed", kLength, "2*3.5", [](const Stored& r) { EXPECT_EQ(r.length, 7.0); }},
        {"rounded to the two decimals shown", kShare, "12.3456",
         [](const Stored& r) { EXPECT_EQ(r.share, 12.35); }},
        {"the range's upper end is taken", kShare, "100", [](const Stored& r) { EXPECT_EQ(r.share, 100.0); }},
        {"the range's lower end is taken", kShare, "0", [](const Stored& r) { EXPECT_EQ(r.share, 0.0); }},
        {"the largest float", kScale, "3.4028234663852886e38",
         [](const Stored& r) { EXPECT_EQ(r.scale, std::numeric_limits<float>::max()); }},
        {"a whole number takes the whole part", kCount, "7.9",
         [](const Stored& r) { EXPECT_EQ(r.count, 7); }},
        {"the smallest int", kCount, "-2147483648",
         [](const Stored& r) { EXPECT_EQ(r.count, std::numeric_limits<int>::min()); }},
        {"rounded to the nearest", kSteps, "2.5", [](const Stored& r) { EXPECT_EQ(r.steps, 3); }},
        {"the largest unsigned", kPockets, "4294967295",
         [](const Stored& r) { EXPECT_EQ(r.pockets, std::numeric_limits<unsigned>::max()); }},
        {"the largest int64, every digit kept", kTicks, "9223372036854775807",
         [](const Stored& r) { EXPECT_EQ(r.ticks, std::numeric_limits<int64_t>::max()); }},
        {"an int64 beyond a double's digits", kTicks, "-9007199254740993",
         [](const Stored& r) { EXPECT_EQ(r.ticks, int64_t{-9007199254740993}); }},
        {"degrees typed, radians kept", kAngle, "180",
         [](const Stored& r) { EXPECT_EQ(r.angle, std::numbers::pi); }},
        {"mm/min typed, mm/s kept", kFeed, "600", [](const Stored& r) { EXPECT_EQ(r.feed, 10.0); }},
        {"per minute typed, per second kept", kSpeed, "90", [](const Stored& r) { EXPECT_EQ(r.speed, 1.5); }},
        {"no value typed into a field that may be unset", kDepth, "- ? -",
         [](const Stored& r) { EXPECT_EQ(r.depth, kNoValue); }},
        {"a path typed as shown, stored with slashes", kFolder, "\\home\\airfoils",
         [](const Stored& r) { EXPECT_EQ(r.folder, "/home/airfoils"); }},
        {"a magnitude field drops the sign typed", kGap, "-2.5",
         [](const Stored& r) { EXPECT_EQ(r.gap, 2.5); }},
        {"the marker's magnitude is a number", kGap, "-9999",
         [](const Stored& r) { EXPECT_EQ(r.gap, 9999.0); }},
        {"an emptied magnitude field holds no value", kGap, "",
         [](const Stored& r) { EXPECT_EQ(r.gap, kNoValue); }},
        {"a clamped count below its range is the lower end", kCapacity, "-3",
         [](const Stored& r) { EXPECT_EQ(r.capacity, 1U); }},
        {"a clamped count above its range is the upper end", kCapacity, "300",
         [](const Stored& r) { EXPECT_EQ(r.capacity, 256U); }},
        {"a clamped count as an expression", kCapacity, "0*5",
         [](const Stored& r) { EXPECT_EQ(r.capacity, 1U); }},
        {"a clamped number above its range is the upper end", kPower, "150",
         [](const Stored& r) { EXPECT_EQ(r.power, 100.0); }},
        {"a clamped number below its range is the lower end", kPower, "-20",
         [](const Stored& r) { EXPECT_EQ(r.power, 0.0); }},
        {"a plain number typed in mm/min, kept in mm/s", kRapid, "3000",
         [](const Stored& r) { EXPECT_EQ(r.rapid, 50.0); }},
        {"a field shown as it is takes the sign typed", kLean, "-2.5",
         [](const Stored& r) { EXPECT_EQ(r.lean, -2.5); }},
        {"a number shown to significant digits is taken as typed", kRate, "12.345",
         [](const Stored& r) { EXPECT_EQ(r.rate, 12.345); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Stored given = InTheMiddle();
        BinderDialog dialog(given);
        dialog.show();
        dialog.Type(c.id, QString::fromUtf8(c.typed));
        // Checked before OK, while the typed text still differs from the text first shown.
        EXPECT_EQ(dialog.Binder().TouchedIds(), std::vector<int>{c.id});
        // On a refusal the dialog's own message is printed, which tells why the entry was not
        // accepted.
        ASSERT_TRUE(dialog.ClickOk()) << (dialog.messages.empty() ? "" : dialog.messages.front().text);
        c.check(dialog.Record());
        // Every other member is exactly as given.
        Stored expected = given;
        // The typed member is set back to its given value in this copy, so that the comparison of
        // whole records below tests just the others. Its real value has been judged by check
        // already.
        Stored got = dialog.Record();
        // A new row that gets a typing case needs a label here as well.
        switch (c.id) {
        case kLength:
            got.length = expected.length;
            break;
        case kShare:
            got.share = expected.share;
            break;
        case kScale:
            got.scale = expected.scale;
            break;
        case kCount:
            got.count = expected.count;
            break;
        case kSteps:
            got.steps = expected.steps;
            break;
        case kPockets:
            got.pockets = expected.pockets;
            break;
        case kTicks:
            got.ticks = expected.ticks;
            break;
        case kAngle:
            got.angle = expected.angle;
            break;
        case kFeed:
            got.feed = expected.feed;
            break;
        case kSpeed:
            got.speed = expected.speed;
            break;
        case kDepth:
            got.depth = expected.depth;
            break;
        case kFolder:
            got.folder = expected.folder;
            break;
        case kGap:
            got.gap = expected.gap;
            break;
        case kCapacity:
            got.capacity = expected.capacity;
            break;
        case kPower:
            got.power = expected.power;
            break;
        case kRapid:
            got.rapid = expected.rapid;
            break;
        case kLean:
            got.lean = expected.lean;
            break;
        case kRate:
            got.rate = expected.rate;
            break;
        // An id without a label leaves the typed value in got, and the comparison then reports it
        // as a difference, so a forgotten label shows up as a failure.
        default:
            break;
        }
        ExpectBitIdentical(got, expected);
    }
}

// Covers the way back from a refusal: one message, the old text in the field again, no field
// counted as touched and the record as it was.
TEST(DialogBinder, ATypedValueItsRuleRefusesKeepsTheDialogOpenAndTheValue) {
    // The limits are tested as closely as the type allows. For share, 100.01 and -0.01 are still
    // outside after rounding to two decimals. For steps, 0.4 rounds to 0, which is below 1. For
    // ticks, 2^63 is one more than the largest int64, whether typed as digits or as an expression.
    // Clamped does not help an entry that is no number: "abc" in capacity has no nearer end.
    const struct Case {
        const char* what;
        int id;
        const char* typed;
        AppStringId message;
    } cases[] = {
        {"above the range", kShare, "100.01", AppStringId::FieldOutsideRange},
        {"below the range", kShare, "-0.01", AppStringId::FieldOutsideRange},
        {"rounds to zero steps", kSteps, "0.4", AppStringId::FieldOutsideRange},
        {"beyond the largest float", kScale, "3.5e38", AppStringId::FieldOutsideRange},
        {"beyond the largest int", kCount, "2147483648", AppStringId::FieldOutsideRange},
        {"a negative unsigned", kPockets, "-1", AppStringId::FieldOutsideRange},
        {"beyond the largest unsigned", kPockets, "4294967296", AppStringId::FieldOutsideRange},
        {"beyond the largest int64", kTicks, "9223372036854775808", AppStringId::FieldOutsideRange},
        {"beyond the int64 range as an expression", kTicks, "2^63", AppStringId::FieldOutsideRange},
        {"no number", kLength, "12abc", AppStringId::FieldNotANumber},
        {"the no-value marker where a value is needed", kLength, "- ? -", AppStringId::FieldNotANumber},
        {"an empty field where a value is needed", kLength, "", AppStringId::FieldNeedsValue},
        {"the marker typed as a number", kLength, "-9999", AppStringId::FieldNotANumber},
        {"an infinity", kAngle, "1/0", AppStringId::FieldNotANumber},
        {"no number where a clamped count is needed", kCapacity, "abc", AppStringId::FieldNotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This record holds values that their text cannot give back, such as the smallest float
        // shown with three decimals, so a field that was read again after the refusal would fail
        // the comparison at the end.
        const Stored given = AtTheOtherEnds();
        BinderDialog dialog(given);
        dialog.show();
        // Taken before typing, as the text the field has to return to.
        const QString shown = dialog.Text(c.id);
        dialog.Type(c.id, QString::fromUtf8(c.typed));
        EXPECT_FALSE(dialog.ClickOk());
        // An assertion that ends the test, because front() below needs a message to be there.
        ASSERT_EQ(dialog.messages.size(), 1U);
        EXPECT_EQ(dialog.messages.front().id, static_cast<int32_t>(c.message));
        EXPECT_NE(dialog.messages.front().text.find(c.typed), std::string::npos)
            << dialog.messages.front().text;
        EXPECT_EQ(dialog.Text(c.id), shown) << "the field shows its value again";
        // Follows from the restored text: the field matches what it showed at first, so a second
        // OK would leave its stored value alone.
        EXPECT_TRUE(dialog.Binder().TouchedIds().empty());
        ExpectBitIdentical(dialog.Record(), given);
    }
}

// Uses share, whose range of 0 to 100 is shown without a unit conversion, and looks for the entry
// and both ends in the text.
TEST(DialogBinder, TheRangeMessageNamesTheEndsInTheShownUnit) {
    BinderDialog dialog(AtTheOtherEnds());
    dialog.show();
    dialog.Type(kShare, QStringLiteral("250"));
    EXPECT_FALSE(dialog.ClickOk());
    ASSERT_EQ(dialog.messages.size(), 1U);
    EXPECT_NE(dialog.messages.front().text.find("250"), std::string::npos);
    // The spaces are needed: a bare "0" would also be found inside "250" and "100", and the check
    // would pass without the lower end being named.
    EXPECT_NE(dialog.messages.front().text.find(" 0 "), std::string::npos) << dialog.messages.front().text;
    EXPECT_NE(dialog.messages.front().text.find("100"), std::string::npos);
}

TEST(DialogBinder, ReportsExactlyTheFieldsTheUserChanged) {
    BinderDialog dialog(AtTheEnds());
    dialog.show();
    dialog.Type(kTicks, QStringLiteral("5"));
    dialog.Type(kAngle, QStringLiteral("45"));
    // Vectors compare in order, so this expects ticks ahead of angle, which is both the order of
    // typing and the order of the rows.
    EXPECT_EQ(dialog.Binder().TouchedIds(), (std::vector<int>{kTicks, kAngle}));
    // Typed back to the text it showed, a field counts as left alone and keeps its exact value.
    dialog.Type(kAngle, QStringLiteral("360.0000"));
    EXPECT_EQ(dialog.Binder().TouchedIds(), std::vector<int>{kTicks});
    // One touched id in the list is enough. Here ticks counts although angle has been typed back.
    EXPECT_TRUE(dialog.Binder().AnyTouched({kAngle, kTicks}));
    // The list may also name a button, which has no member and counts as not touched.
    EXPECT_FALSE(dialog.Binder().AnyTouched({kAngle, kLength, kDialogOk}));
    ASSERT_TRUE(dialog.ClickOk());
    // The stored 2 pi must come back exactly. Converting the typed 360.0000 to radians could miss
    // it in the last bits.
    EXPECT_EQ(dialog.Record().angle, 2.0 * std::numbers::pi);
    EXPECT_EQ(dialog.Record().ticks, 5);
}

TEST(DialogBinder, UnitPairsConvertWithTheFactorTheUserKnows) {
    const struct {
        UnitPair unit;
        FieldUnit configured;
        double factor;
    } cases[] = {
        {kFeedInConfiguredUnit, FeedUnitOfIndex(0), 1.0},
        {kFeedInConfiguredUnit, FeedUnitOfIndex(1), 10.0},
        {kFeedInConfiguredUnit, FeedUnitOfIndex(2), 60.0},
        {kFeedInConfiguredUnit, FeedUnitOfIndex(3), 1.0 / 25.4},
        {kFeedInConfiguredUnit, FeedUnitOfIndex(4), 60.0 / 25.4},
        {kFeedInConfiguredUnit, FeedUnitOfIndex(7), 1.0}, // an unknown index shows mm/s
        {kSpeedPerMinute, FieldUnit::MmPerSecond, 60.0},
        {kAngleInDegrees, FieldUnit::MmPerSecond, 180.0 / std::numbers::pi},
        {UnitPair{}, FieldUnit::MmPerMinute, 1.0},
    };
    for (const auto& c : cases) {
        // Compares for exact equality, so the factor has to be the very same double. Working out
        // 60 / 25.4 in another order, such as 60 times 1 / 25.4, could differ in the last bit.
        EXPECT_EQ(ShownPerStored(c.unit, c.configured), c.factor);
    }
}

TEST(DialogBinder, AFieldShownAsItIsShowsItsNumberWhileDisabledAndTheOthersTheMarker) {
    Stored given = InTheMiddle();
    given.depth = 1.25;
    given.lean = -1.25;
    BinderDialog dialog(given);
    // Both fields are disabled before ShowValues runs, because the text is chosen from the state a
    // field has when it is shown.
    dialog.Control<QLineEdit>(kDepth)->setEnabled(false);
    dialog.Control<QLineEdit>(kLean)->setEnabled(false);
    dialog.ShowValues();
    EXPECT_EQ(dialog.Text(kDepth), QStringLiteral("- ? -"));
    EXPECT_EQ(dialog.Text(kLean), QStringLiteral("-1.250"));
    // ShownAsIs keeps a number visible in a disabled field, but it does not invent one: with no
    // value stored the marker appears here too.
    given.lean = kNoValue;
    dialog.Binder().ShowField(kLean, given);
    EXPECT_EQ(dialog.Text(kLean), QStringLiteral("- ? -"));
}

// Shows two computed values in an open dialog in which the user has already typed, then reads the
// fields without pressing OK.
TEST(DialogBinder, AValueTheDialogShowsAgainStandsForItsExactValueAndLeavesTheOthersAsTheyAre) {
    const Stored given = InTheMiddle();
    BinderDialog dialog(given);
    dialog.show();
    dialog.Type(kLength, QStringLiteral("8"));
    dialog.Type(kGap, QStringLiteral("5"));
    // The dialog works out new values for two fields, one of which the user had typed into, and
    // keeps them in its record.
    Stored computed = given;
    // Thirds are used because three decimals cannot hold them: if 0.333 or 0.667 were read back
    // from the text, the bitwise comparison at the end would fail.
    computed.depth = 1.0 / 3.0;
    computed.gap = 2.0 / 3.0;
    dialog.Binder().ShowField(kDepth, computed);
    // Replaces the 5 the user typed. The new text becomes the one that later changes are measured
    // against, so gap no longer counts as touched.
    dialog.Binder().ShowField(kGap, computed);
    EXPECT_EQ(dialog.Text(kDepth), QStringLiteral("0.333"));
    EXPECT_EQ(dialog.Text(kLength), QStringLiteral("8"));
    EXPECT_EQ(dialog.Text(kGap), QStringLiteral("0.667"));
    EXPECT_EQ(dialog.Binder().TouchedIds(), std::vector<int>{kLength});
    // Read over the record the dialog keeps its computed values in.
    Stored expected = computed;
    expected.length = 8.0;
    // Length is the one touched field, so it is read from its text as 8. Depth and gap have to
    // come out as the exact 1/3 and 2/3 of the record passed in, and the remaining members as they
    // were given.
    ExpectBitIdentical(dialog.Binder().Read(computed), expected);
}
