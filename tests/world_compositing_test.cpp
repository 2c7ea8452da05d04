// Sprites drawn into the world picture leave no trace once restored; overlap order, clipping,
// parked save rectangles, the camera and the presentation of the view.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace marovane {
namespace {

using testing::FrameCentre;
using testing::SpritePixel;
using testing::WorldFixture;

// Compares the ViewW by ViewH window of target, starting at ViewLeft, ViewTop, with the world area
// starting at the scroll position, and stops at the first difference. The caller must compare
// while the sprites still stand in the world picture.
bool ViewShows(const Bitmap& target, const Bitmap& world, int scrollX, int scrollY) {
  for (int y = 0; y < ViewH; ++y)
    for (int x = 0; x < ViewW; ++x)
      if (target.Pixel(ViewLeft + x, ViewTop + y) != world.Pixel(scrollX + x, scrollY + y))
        return false;
  return true;
}

// Both ends are allowed: an object may stand at WorldMaxX or WorldMaxY, one past the last pixel of
// the picture. A failed ASSERT here returns from this helper only, so the calling test runs on.
void ExpectInsideWorld(TMarovaneFm& fm, int tick) {
  for (int s = 0; s <= CharCount; ++s) {
    ASSERT_GE(fm.ObjX[s], 0) << "slot " << s << " tick " << tick;
    ASSERT_LE(fm.ObjX[s], WorldMaxX) << "slot " << s << " tick " << tick;
    ASSERT_GE(fm.ObjY[s], 0) << "slot " << s << " tick " << tick;
    ASSERT_LE(fm.ObjY[s], WorldMaxY) << "slot " << s << " tick " << tick;
  }
}

// Many seeded roaming ticks with held keys changing now and then; after the restores that
// start each next tick, the picture is the bare picture, pixel for pixel.
TEST(Compositing, NoResidueAfterManySeededTicks) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    WorldFixture f(seed);
    // A separate generator picks the keys, so these picks use up none of the form's own random
    // draws. Each arrow is chosen anew every 15 ticks and held with a chance of one in three.
    Pcg32 keys;
    keys.Seed(seed, 99);
    const PolledKey arrows[] = {PolledKey::Left, PolledKey::Right, PolledKey::Up,
                                PolledKey::Down};
    for (int tick = 0; tick < 600; ++tick) {
      if (tick % 15 == 0)
        for (PolledKey k : arrows) f.plat.Hold(k, keys.Below(3) == 0);
      // The second half has a ready character, so the sparks and the coming take part.
      f->ReadyChar = tick < 300 ? 0 : 2;
      f->GaugeB = 0;  // never full: the run stays in the roaming tick
      f->GameTick();
      ASSERT_EQ(f->Active, 0);
      ExpectInsideWorld(*f, tick);
      // The window is compared before the restore below, since that takes the sprites out of the
      // world picture while the window still shows them. Only ticks 0 to 299, where ReadyChar is
      // 0, ask for this equality.
      if (f->ReadyChar == 0) {
        ASSERT_TRUE(ViewShows(f->Window(), f->WorldBmp, f->ScrollX, f->ScrollY)) << tick;
      }
      f.RestoreRoaming();
      ASSERT_TRUE(f->WorldBmp.SamePixels(f.bare)) << "seed " << seed << " tick " << tick;
    }
  }
}

TEST(Compositing, MaskedCopyPutsSpritePixelsAndKeepsTheBackground) {
  WorldFixture f;
  f->ObjX[1] = 500;
  f->ObjY[1] = 300;
  f->ObjDir[1] = 6;
  f->ObjAnim[1] = 1;
  // The save has to come before the draw, or the sprite's own pixels would be kept as background
  // and put back by RestoreUnder.
  f->SaveUnder(1);
  f->DrawCharacter(1);
  const Rect r = f->ObjRect[1];
  // The position is the sprite's middle, with halves rounded down: 103 / 2 = 51 and 140 / 2 = 70.
  // The box therefore covers columns 449 to 551 and rows 230 to 369.
  EXPECT_EQ(r, BoxRect(500 - 51, 300 - 70, 103, 140));
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 103; ++x) {
      // Heading 6 selects frame column 3 and ObjAnim 1 selects row 1. White in the sprite counts
      // as transparent, so there the bare picture must show through.
      const uint32_t sprite = SpritePixel(1, 3, 1, 103, 140, x, y);
      const uint32_t want = sprite == kWhite ? f.bare.Pixel(r.left + x, r.top + y) : sprite;
      ASSERT_EQ(f->WorldBmp.Pixel(r.left + x, r.top + y), want) << x << "," << y;
    }
  // The canvas has to be back in plain copy mode after the masked draw, so that a later copy
  // replaces pixels instead of combining them.
  EXPECT_EQ(f->WorldBmp.mode, CopyMode::SrcCopy);
  f->RestoreUnder(1);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST(Compositing, CharacterFrameIsFacingGroupColumnAndWalkingRow) {
  WorldFixture f;
  f->ObjX[2] = 700;
  f->ObjY[2] = 400;
  for (int h = 0; h < 8; ++h)
    for (int anim = 0; anim < 2; ++anim) {
      f->ObjDir[2] = h;
      f->ObjAnim[2] = anim;
      f->SaveUnder(2);
      f->DrawCharacter(2);
      // The object's position falls on pixel 51, 70 of its frame, so one probe identifies the
      // frame drawn. The restore after each probe gives the next save a bare background again.
      EXPECT_EQ(f->WorldBmp.Pixel(700, 400),
                FrameCentre(2, DirRow[static_cast<size_t>(h)], anim, 103, 140))
          << "heading " << h << " frame " << anim;
      f->RestoreUnder(2);
    }
  f->ObjX[0] = 300;
  f->ObjY[0] = 200;
  for (int h : {-1, 3})  // the cursor's heading plays no part in its picture
    for (int anim = 0; anim < 4; ++anim) {
      f->ObjDir[0] = h;
      f->ObjAnim[0] = anim;
      f->SaveUnder(0);
      f->DrawCursor();
      // For the cursor the animation counter picks the column and the row stays 0, whereas a
      // character takes its column from the heading and its row from the counter.
      EXPECT_EQ(f->WorldBmp.Pixel(300, 200), FrameCentre(0, anim, 0, 25, 25)) << anim;
      f->RestoreUnder(0);
    }
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST(Compositing, HigherSlotOverLowerAndCursorOverAll) {
  WorldFixture f;
  // Entry 0 only fills the place of slot 0, so that xs can be indexed by character. The three
  // boxes start at columns 349, 359 and 369, which leaves strips where one, two or three of them
  // overlap.
  const int xs[] = {0, 400, 410, 420};
  for (int c = 1; c <= 3; ++c) {
    f->ObjX[c] = xs[c];
    f->ObjY[c] = 300;
    f->ObjDir[c] = 2 * c - 2;  // 0, 2, 4: columns 0, 1, 2
    f->ObjAnim[c] = c % 2;
  }
  f->ObjX[0] = 415;
  f->ObjY[0] = 300;
  f->ObjAnim[0] = 2;
  f.SaveAndDrawRoaming();
  // Turns a world position into a position inside character c's frame by subtracting the top left
  // corner of its box. For character 3 at 415, 330 that is 415 - 369 = 46 and 330 - 230 = 100.
  auto charPixel = [&](int c, int wx, int wy) {
    return SpritePixel(c, DirRow[static_cast<size_t>(f->ObjDir[c])], f->ObjAnim[c], 103, 140,
                       wx - (xs[c] - 51), wy - (300 - 70));
  };
  EXPECT_EQ(f->WorldBmp.Pixel(415, 300), SpritePixel(0, 2, 0, 25, 25, 12, 12));  // all four
  // Row 330 lies below the cursor's box, which ends at row 312, so only the characters compete for
  // this pixel.
  EXPECT_EQ(f->WorldBmp.Pixel(415, 330), charPixel(3, 415, 330));  // characters 1, 2, 3
  EXPECT_EQ(f->WorldBmp.Pixel(365, 300), charPixel(2, 365, 300));  // characters 1, 2
  EXPECT_EQ(f->WorldBmp.Pixel(352, 300), charPixel(1, 352, 300));  // character 1 alone
  // The saves of a tick follow all its restores, so the restores may run in any order.
  for (int s = CharCount; s >= 0; --s) f->RestoreUnder(s);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST(Compositing, SpritesAtThePicturesEdgesAreClippedAndRestoredExactly) {
  WorldFixture f;
  struct Place {
    int x, y;
  };
  const Place corners[] = {{0, 0}, {1538, 686}, {0, 686}, {1538, 0}};
  for (int s = 0; s <= 3; ++s) {
    f->ObjX[s] = corners[s].x;
    f->ObjY[s] = corners[s].y;
    f->ObjDir[s] = 4;
    f->ObjAnim[s] = 0;
  }
  f.SaveAndDrawRoaming();
  EXPECT_EQ(f->WorldBmp.Pixel(0, 0), SpritePixel(0, 0, 0, 25, 25, 12, 12));
  // The box starts at 1538 - 51 = 1487 and 686 - 70 = 616, so the picture's last pixel 1537, 685
  // shows frame pixel 50, 69. Clipping must cut the sprite without shifting what remains.
  EXPECT_EQ(f->WorldBmp.Pixel(1537, 685), SpritePixel(1, 2, 0, 103, 140, 50, 69));
  EXPECT_EQ(f->WorldBmp.Pixel(0, 685), SpritePixel(2, 2, 0, 103, 140, 51, 69));
  EXPECT_EQ(f->WorldBmp.Pixel(1537, 0), SpritePixel(3, 2, 0, 103, 140, 50, 70));
  f.RestoreRoaming();
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));

  // Carried forms reach past the edges the same way.
  for (int s = -9; s <= -1; ++s) {
    // The remainder of a negative slot number is zero or negative, and anything but zero counts as
    // true. Slot -9 goes to 3, 2 and slot -8 to 1535, 684; together the nine slots reach all four
    // corners.
    f->ObjX[s] = (s % 2) ? 3 : 1535;
    f->ObjY[s] = (s % 3) ? 684 : 2;
    f->ObjAnim[s] = 0;
    f->SaveUnder(s);
    f->MaskedFrameCopy(s, BoxRect(0, 0, f->ObjFrameW[s], f->ObjFrameH[s]));
  }
  // Shows that the draws did change the picture, so the equality after the restores means
  // something.
  EXPECT_FALSE(f->WorldBmp.SamePixels(f.bare));
  // Each form was saved and drawn before the next was saved, so a later save can hold pixels of an
  // earlier form. The restores must therefore run in the reverse order, from -1 back to -9.
  for (int s = -1; s >= -9; --s) f->RestoreUnder(s);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST(Compositing, ParkedSaveRectanglesRestoreNothingOntoANewPicture) {
  WorldFixture f;
  for (int tick = 0; tick < 5; ++tick) f->GameTick();
  for (int s = -9; s <= -1; ++s) {  // as if every carried form had been shown somewhere
    f->ObjX[s] = 200 + 100 * (-s);
    f->ObjY[s] = 300;
    f->SaveUnder(s);
  }
  // Slot 4 gets a recognisable rectangle because ParkSaveRects must move slots -9 to 3 only and
  // leave this one as it is.
  const Rect stamp = f->ObjRect[4] = BoxRect(10, 10, 71, 71);
  const Bitmap fresh = testing::NoisePicture(77, WorldMaxX, WorldMaxY);
  f->WorldBmp = fresh;
  f->ParkSaveRects();
  for (int s = -9; s <= 3; ++s) EXPECT_EQ(f->ObjRect[s], (Rect{-200, -200, -199, -199})) << s;
  EXPECT_EQ(f->ObjRect[4], stamp);
  // The parked rectangles lie wholly outside the picture, so nothing is copied. Had they kept
  // their places, background saved from the old picture would be stamped onto the new one.
  for (int s = -9; s <= 3; ++s) f->RestoreUnder(s);
  EXPECT_TRUE(f->WorldBmp.SamePixels(fresh));
}

struct CameraCase {
  int pos, scrollBefore, scrollAfter, posAfter;
};

TEST(FollowCamera, HoldsTheObjectInsideTheMargins) {
  // The object keeps 200 pixels from the near side and 443 (643 - 200) from the far side. At 1254
  // the scroll becomes 1254 - 443 = 811; at 1500 it would be 1057, but stops at 895 (1538 - 643).
  // Positions outside the world are pulled back too.
  const CameraCase horizontal[] = {
      {1009, 810, 809, 1009}, {1010, 810, 810, 1010}, {1011, 810, 810, 1011},
      {1252, 810, 810, 1252}, {1253, 810, 810, 1253}, {1254, 810, 811, 1254},
      {100, 0, 0, 100},       {150, 300, 0, 150},     {1538, 895, 895, 1538},
      {1500, 600, 895, 1500}, {1600, 895, 895, 1538}, {-12, 0, 0, 0},
  };
  // The same rule with a view height of 559 gives offsets 200 to 359 and a largest scroll of 686 -
  // 559 = 127. At 420 the scroll becomes 420 - 359 = 61.
  const CameraCase vertical[] = {
      {259, 60, 59, 259}, {260, 60, 60, 260}, {261, 60, 60, 261}, {418, 60, 60, 418},
      {419, 60, 60, 419}, {420, 60, 61, 420}, {686, 60, 127, 686}, {0, 60, 0, 0},
      {-8, 0, 0, 0},      {700, 127, 127, 686},
  };
  WorldFixture f;
  for (const CameraCase& c : horizontal) {
    f->ObjX[0] = c.pos;
    f->ObjY[0] = 300;
    f->ScrollX = c.scrollBefore;
    // With y at 300 the vertical offset is 240, inside its margins, so any change of ScrollY would
    // come from the horizontal case.
    f->ScrollY = 60;
    f->FollowCamera();
    EXPECT_EQ(f->ScrollX, c.scrollAfter) << "x " << c.pos;
    EXPECT_EQ(f->ObjX[0], c.posAfter) << "x " << c.pos;
    EXPECT_EQ(f->ScrollY, 60) << "x " << c.pos;
  }
  for (const CameraCase& c : vertical) {
    f->ObjX[0] = 1100;
    f->ObjY[0] = c.pos;
    f->ScrollX = 810;
    f->ScrollY = c.scrollBefore;
    f->FollowCamera();
    EXPECT_EQ(f->ScrollY, c.scrollAfter) << "y " << c.pos;
    EXPECT_EQ(f->ObjY[0], c.posAfter) << "y " << c.pos;
    EXPECT_EQ(f->ScrollX, 810) << "y " << c.pos;
  }
}

TEST(FollowCamera, FollowsTheCarriedSlotWhileCarrying) {
  WorldFixture f;
  // A negative Active names the slot the camera follows and clamps in place of slot 0, whose own
  // position must stay as it was.
  f->Active = -4;
  f->ObjX[-4] = 1600;
  f->ObjY[-4] = -3;
  f->ObjX[0] = 1131;
  f->FollowCamera();
  EXPECT_EQ(f->ObjX[-4], 1538);
  EXPECT_EQ(f->ObjY[-4], 0);
  EXPECT_EQ(f->ScrollX, 895);
  EXPECT_EQ(f->ScrollY, 0);
  EXPECT_EQ(f->ObjX[0], 1131);
}

TEST(PresentView, CopiesTheViewToAnyTargetAtFourFour) {
  WorldFixture f;
  f->ScrollX = 123;
  f->ScrollY = 45;
  // Empties whatever the fixture has left to present, so that the list afterwards records only
  // what PresentView causes.
  f.plat.Present();
  f.plat.presented.clear();
  f->PresentView(f->SkinBmp);
  EXPECT_TRUE(ViewShows(f->SkinBmp, f->WorldBmp, 123, 45));
  EXPECT_EQ(f->SkinBmp.Pixel(3, 3), 0x00404040u);  // nothing outside the view
  // This is the first pixel past the far corner of the view: 4 + 643 = 647 and 4 + 559 = 563.
  EXPECT_EQ(f->SkinBmp.Pixel(647, 563), 0x00404040u);
  f.plat.Present();
  EXPECT_TRUE(f.plat.presented.empty()) << "the window was not touched";

  f->PresentView(f->Window());
  EXPECT_TRUE(ViewShows(f->Window(), f->WorldBmp, 123, 45));
  f.plat.Present();
  ASSERT_EQ(f.plat.presented.size(), 1u);
  EXPECT_EQ(f.plat.presented[0], BoxRect(4, 4, 643, 559));
}

}  // namespace
}  // namespace marovane
