#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

namespace {

// The list view of the widgets fixture is 200 pixels tall; its content, anchored to the top, is
// given heights below and above that.
class ScrollRectShortListTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load("ui_widgets");
    scroll = Get<ScrollRect>("#scroll");
    content = Get<RectTransform>("#content");
    view = Get<RectTransform>("#scroll");
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  RectTransform* view = nullptr;
};

struct ListCase {
  const char* name;
  float contentHeight;
  float asked;  // the position asked for after the layout
};

TEST_F(ScrollRectShortListTest, ContentNoTallerThanTheViewStaysAgainstItsTop) {
  ASSERT_TRUE(scroll && content && view);
  const ListCase cases[] = {
      {"a short list", 60.f, 1.f},
      {"a short list asked for its bottom", 60.f, 0.f},
      {"an empty list", 0.f, 0.5f},
      {"a list as tall as the view", 200.f, 0.f},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    content->sizeDelta.y = c.contentHeight;
    Frames(1);
    EXPECT_NEAR(content->screenRect().yMax(), view->screenRect().yMax(), 0.01f) << "after the layout";
    scroll->SetVerticalNormalizedPosition(c.asked);
    Frames(1);
    EXPECT_NEAR(content->screenRect().yMax(), view->screenRect().yMax(), 0.01f) << "after a scroll";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  }
}

TEST_F(ScrollRectShortListTest, ContentThatShrinksBelowTheViewComesBackToTheTop) {
  ASSERT_TRUE(scroll && content && view);
  scroll->SetVerticalNormalizedPosition(0.f);  // scrolled to the bottom of the 600-pixel list
  Frames(1);
  content->sizeDelta.y = 100.f;
  Frames(1);
  EXPECT_NEAR(content->screenRect().yMax(), view->screenRect().yMax(), 0.01f);
}

}  // namespace
