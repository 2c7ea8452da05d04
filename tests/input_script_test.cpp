// Input scripts: every item reads back as the event or state it names; bad lines are refused
// with their number.
#include "shell/input_script.h"

#include <gtest/gtest.h>

namespace marovane {
namespace {

// One script line and the event it must give. Kinds without a button, place, key or text hold the
// defaults Left, 0 and "" in those fields.
struct EventCase {
  const char* line;
  Event::Type type;
  MouseButton button;
  bool shift;
  int x, y, key;
  const char* text;
};

TEST(InputScript, ReadsEveryKindOfEvent) {
  // A letter key gives its capital code whether typed as G or g, and shift comes only from the
  // word after it. 0x52 is a key code in hex, the same as 'R'. A dialog path runs to the end of
  // the line, spaces included, and %25, %0D and %0A in it stand for a percent sign, a carriage
  // return and a line feed.
  const EventCase cases[] = {
      {"3 press left 700 50", Event::Type::MouseDown, MouseButton::Left, false, 700, 50, 0, ""},
      {"3 press right 1 2 shift", Event::Type::MouseDown, MouseButton::Right, true, 1, 2, 0, ""},
      {"3 release middle -5 9", Event::Type::MouseUp, MouseButton::Middle, false, -5, 9, 0, ""},
      {"3 move 800 600", Event::Type::MouseMove, MouseButton::Left, false, 800, 600, 0, ""},
      {"3 key G shift", Event::Type::KeyDown, MouseButton::Left, true, 0, 0, 'G', ""},
      {"3 key g", Event::Type::KeyDown, MouseButton::Left, false, 0, 0, 'G', ""},
      {"3 key 0", Event::Type::KeyDown, MouseButton::Left, false, 0, 0, '0', ""},
      {"3 key 0x52", Event::Type::KeyDown, MouseButton::Left, false, 0, 0, 0x52, ""},
      {"3 key return", Event::Type::KeyDown, MouseButton::Left, false, 0, 0, vk::kReturn, ""},
      {"3 key minus", Event::Type::KeyDown, MouseButton::Left, false, 0, 0, vk::kMinus, ""},
      {"3 paint", Event::Type::Paint, MouseButton::Left, false, 0, 0, 0, ""},
      {"3 restored", Event::Type::Restored, MouseButton::Left, false, 0, 0, 0, ""},
      {"3 musicend", Event::Type::MusicEnded, MouseButton::Left, false, 0, 0, 0, ""},
      {"3 close", Event::Type::Close, MouseButton::Left, false, 0, 0, 0, ""},
      {"3 dialog /tmp/my pic.bmp", Event::Type::DialogClosed, MouseButton::Left, false, 0, 0, 0,
       "/tmp/my pic.bmp"},
      {"3 dialog", Event::Type::DialogClosed, MouseButton::Left, false, 0, 0, 0, ""},
      {"3 dialog C:\\new\\ref 100%25.bmp", Event::Type::DialogClosed, MouseButton::Left, false, 0,
       0, 0, "C:\\new\\ref 100%.bmp"},
      {"3 dialog /t/a%0Db%0A", Event::Type::DialogClosed, MouseButton::Left, false, 0, 0, 0,
       "/t/a\rb\n"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.line, s, error)) << c.line << ": " << error;
    // Counted before the indexing below, because operator[] on a map adds a missing tick instead
    // of reporting it.
    ASSERT_EQ(s.ticks.count(3), 1u) << c.line;
    ASSERT_EQ(s.ticks[3].events.size(), 1u) << c.line;
    const Event& e = s.ticks[3].events[0];
    EXPECT_EQ(e.type, c.type) << c.line;
    EXPECT_EQ(e.shift, c.shift) << c.line;
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
    // Button and position are compared for mouse events only; in the other rows they are filler.
    if (c.type == Event::Type::MouseDown || c.type == Event::Type::MouseUp ||
        c.type == Event::Type::MouseMove) {
      EXPECT_EQ(e.button, c.button) << c.line;
      EXPECT_EQ(e.x, c.x) << c.line;
      EXPECT_EQ(e.y, c.y) << c.line;
    }
    // Written out and read again, the event is the same.
    InputScript again;
    ASSERT_TRUE(ParseInputScript(WriteInputScript(s), again, error)) << error;
    // Compares whole texts, so the second write must repeat the first character for character.
    EXPECT_EQ(WriteInputScript(again), WriteInputScript(s));
  }
}

TEST(InputScript, ReadsStateLinesAndHeader) {
  const char* text =
      "# a comment\n"
      "seed 77\n"
      "initial-paint 0\n"
      "file Sarn_sys.ini [Sarn_sys.ini]\n"
      "file Sarn_sys.ini total1=5 %25\n"
      "file Lunko.mid\n"
      "music-opens 0\n"
      "0 hold right up\n"
      "0 focus 1\n"
      "5 hold none\n"
      "5 focus 0\n"
      "6 clock 4294967295\n"
      "6 frame fedcba9876543210\n"
      "9 press left 1 1\n"
      "9 release left 1 1\n";
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, s, error)) << error;
  EXPECT_EQ(s.seed, 77u);
  EXPECT_FALSE(s.initialPaint);
  // Each file line adds one line of content with its own line feed, so two lines for the same name
  // build a file of two lines. A name without content, as for Lunko.mid, gives an empty file.
  EXPECT_EQ(s.files["Sarn_sys.ini"], "[Sarn_sys.ini]\ntotal1=5 %\n");
  EXPECT_EQ(s.files["Lunko.mid"], "");
  EXPECT_EQ(s.musicOpens, false);
  // The held keys form a set, so "right up" and "up right" mean the same.
  EXPECT_EQ(*s.ticks[0].hold, (std::set<PolledKey>{PolledKey::Right, PolledKey::Up}));
  EXPECT_EQ(s.ticks[0].focus, true);
  // "hold none" is a state of its own: the tick has a hold entry, and that entry is empty.
  EXPECT_TRUE(s.ticks[5].hold->empty());
  EXPECT_EQ(s.ticks[5].focus, false);
  // The largest 32-bit value must come through whole, and the frame below uses all 16 hex digits
  // of a 64-bit value.
  EXPECT_EQ(s.ticks[6].clock, 4294967295u);
  EXPECT_EQ(s.ticks[6].frame, 0xfedcba9876543210u);
  // Two events on one tick keep the order of their lines, the press before the release.
  ASSERT_EQ(s.ticks[9].events.size(), 2u);
  EXPECT_EQ(s.ticks[9].events[1].type, Event::Type::MouseUp);
  EXPECT_EQ(s.LastTick(), 9);
  InputScript again;
  ASSERT_TRUE(ParseInputScript(WriteInputScript(s), again, error)) << error;
  EXPECT_EQ(WriteInputScript(again), WriteInputScript(s));
}

// Found by fuzzing: a path that ended in a carriage return lost it on the way back.
TEST(InputScript, AnyDialogPathSurvivesAWriteAndARead) {
  // Each path holds something a line of text could lose or misread: a raw line feed would end the
  // line, outer spaces could be taken for separators, and "%0A as typed" would come back as a line
  // feed unless its own percent sign is escaped.
  const char* paths[] = {"/t-4/\r", "a\nb", "100%", "%0A as typed", " leading space",
                         "tab\there", "trailing space ", "C:\\Users\\me\\pic.bmp"};
  for (const char* p : paths) {
    InputScript s;
    Event e;
    e.type = Event::Type::DialogClosed;
    e.text = p;
    s.ticks[7].events.push_back(e);
    InputScript back;
    std::string error;
    ASSERT_TRUE(ParseInputScript(WriteInputScript(s), back, error)) << error;
    ASSERT_EQ(back.ticks[7].events.size(), 1u) << p;
    EXPECT_EQ(back.ticks[7].events[0].text, p);
  }
}

TEST(InputScript, RefusesBadLinesNamingThem) {
  // Some rows miss by little: the long frame value has 17 digits where 16 fit, FEDC is refused for
  // its capitals and 0x12 for its prefix. File names may not contain a path, and a word left over,
  // as in "paint now", makes the whole line bad.
  const char* bad[] = {
      "x paint",           "3",
      "3 jump",            "3 press left 1",
      "3 press left a b",  "3 press thumb 1 2",
      "3 press left 1 2 alt", "3 key",
      "3 key nosuchkey",   "3 hold left sideways",
      "3 focus 2",         "3 clock -1",
      "3 seq space 1 0",
      "3 paint now",       "seed",
      "initial-paint yes", "-1 paint",
      "file",              "file ../up x",
      "file a/b x",        "music-opens 2",
      "3 frame",           "3 frame 12345678901234567",
      "3 frame 0x12",      "3 frame FEDC",
  };
  for (const char* line : bad) {
    InputScript s;
    std::string error;
    // A good line comes first, so the error must count lines and say 2 rather than report the
    // first.
    const std::string text = std::string("0 paint\n") + line + "\n";
    EXPECT_FALSE(ParseInputScript(text, s, error)) << line;
    // rfind with start 0 can match only at the very beginning, which makes this a test of the
    // prefix.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
  }
}

}  // namespace
}  // namespace marovane
