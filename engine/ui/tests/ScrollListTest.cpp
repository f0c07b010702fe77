/*
 * Scrolls a 1000-row list by direct calls, a finger drag and the wheel, checking that it recycles
 * a handful of cells and leaves them where their indices belong. The fixture points the list at
 * Rows, reloads it and steps a frame, so a test starts with the first cells in place. The list
 * then takes sizes and cells from Rows as the offset changes. Each test runs once with equal cell
 * sizes and once with alternating ones.
 */
#include "UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"

#include <cmath>
#include <string>

namespace engine::testing {
namespace {

// 1000 cells of 50 px (or 50 and 90 px alternating) that count how many were ever made.
class Rows : public ScrollListDataSource {
public:
    explicit Rows(bool mixedSizes) : mixed(mixedSizes) {}
    int CellCount() override { return 1000; }
    // The condition groups as (mixed && index % 2), so only odd rows of a mixed list are 90 px.
    // The content is 50000 px high when uniform and 500 * 50 + 500 * 90 = 70000 when mixed.
    float CellSize(int index) override { return mixed && index % 2 ? 90.0f : 50.0f; }
    // A cell and its button are built only when the list has none to hand back, so made counts
    // builds, not binds. The number in a cell's name comes from the list, not from here.
    GameObject& CellForIndex(ScrollList& list, int index) override {
        GameObject* cell = list.DequeueReusableCell();
        if (!cell) {
            cell = &CreateUiObject(list.GetWorld(), "Cell", list.Content());
            cell->AddComponent<Image>();
            CreateUiObject(list.GetWorld(), "btnBuy", &cell->GetTransform(),
                           UiPlacement::At({1, 0.5f}, {-30, 0}, {40, 30}))
                .AddComponent<Image>();
            cell->GetTransform().Find("btnBuy")->GetGameObject().AddComponent<Button>();
            ++made;
        }
        lastIndex = index;
        return *cell;
    }
    int made = 0;
    int lastIndex = -1;
    bool mixed;
};

class ScrollListTest : public UiTestWorld, public ::testing::WithParamInterface<bool> {
protected:
    ScrollListTest() : rows(GetParam()) {
        // A 300-pixel-high viewport at y = 100..400.
        GameObject& viewport = Panel("List", canvas, Screen(20, 100, 400, 300));
        viewport.AddComponent<RectMask>();
        list = &viewport.AddComponent<ScrollList>();
        list->SetDataSource(&rows);
        list->ReloadData();
        Frame();
    }
    // Inactive cells count too; only those already being destroyed are left out.
    int AliveCells() const {
        int n = 0;
        for (Transform* t : list->Content()->Children()) {
            n += t->GetGameObject().IsBeingDestroyed() ? 0 : 1;
        }
        return n;
    }
    // Every live cell is named after its data index and sits where that index belongs.
    void ExpectCellsNamedAndPlaced() {
        for (Transform* t : list->Content()->Children()) {
            GameObject& cell = t->GetGameObject();
            if (!cell.IsActiveSelf()) {
                continue;
            }
            ASSERT_EQ(cell.name.rfind("Cell", 0), 0u);
            const int index = std::stoi(cell.name.substr(4));
            EXPECT_EQ(list->CellAt(index), &cell);
            // With mixed sizes cell 3 starts at 50 + 90 + 50 = 190, so its y is -190: y grows
            // upwards.
            float start = 0;
            for (int i = 0; i < index; ++i) {
                start += rows.CellSize(i);
            }
            EXPECT_NEAR(RectOf(cell).AnchoredPosition().y, -start, 1e-2f);
        }
    }
    Rows rows;
    ScrollList* list = nullptr;
};

TEST_P(ScrollListTest, ScrollingThroughAThousandCellsKeepsFewAlive) {
    const int visible = static_cast<int>(std::ceil(300.0f / 50.0f));
    ASSERT_EQ(list->GetScrollOffset(), 0);
    EXPECT_NE(list->CellAt(0), nullptr);
    for (float offset = 0; offset <= list->ContentSize(); offset += 37) {
        // No frame is stepped here, so the list has to recycle cells inside this call. At offset
        // 37 the window covers 37 to 337 and touches seven 50 px cells, one more than visible.
        list->SetScrollOffset(offset);
        ASSERT_LE(AliveCells(), visible + 2) << "at offset " << offset;
        ASSERT_LE(rows.made, visible + 2);
    }
    ExpectCellsNamedAndPlaced();
    EXPECT_EQ(list->GetScrollOffset(), list->ContentSize() - 300); // clamped at the end
    EXPECT_NE(list->CellAt(999), nullptr);
    EXPECT_NE(world.FindObject("List/Content/Cell999/btnBuy"), nullptr);

    list->ReloadData();
    EXPECT_EQ(list->GetScrollOffset(), 0);
    EXPECT_NE(list->CellAt(0), nullptr);
    EXPECT_EQ(list->CellAt(999), nullptr);
    ExpectCellsNamedAndPlaced();
}

TEST_P(ScrollListTest, DragScrollsWithTheFingerAndFlingsOn) {
    Press({200, 350});
    for (int i = 1; i <= 10; ++i) {
        Move({200, 350 - 20.0f * static_cast<float>(i)}); // up 20 px a frame
    }
    const float afterDrag = list->GetScrollOffset();
    EXPECT_NEAR(afterDrag, 200, 1e-3f); // the content follows the finger exactly
    Release({200, 150});
    EXPECT_TRUE(list->IsFlinging());
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    // The finger left at 20 px a frame, so ten frames at full speed would add about 200; 50 leaves
    // room for slowing down.
    const float coasted = list->GetScrollOffset() - afterDrag;
    EXPECT_GT(coasted, 50);
    for (int i = 0; i < 600 && list->IsFlinging(); ++i) {
        Frame();
    }
    EXPECT_FALSE(list->IsFlinging()); // it slows down and stops
    ExpectCellsNamedAndPlaced();
}

TEST_P(ScrollListTest, DraggingFromAButtonInACellScrollsAndDoesNotClick) {
    int clicks = 0;
    GameObject* buy = world.FindObject("List/Content/Cell2/btnBuy");
    ASSERT_NE(buy, nullptr);
    buy->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vector2 at = buy->GetComponent<Image>()->GetRectTransform()->TransformPoint({0, 0}).xy();
    // World y grows upwards and pointer y downwards from the top of the 960-high screen, hence the
    // flip.
    const Vector2 screen{at.x, 960 - at.y};
    Press(screen);
    Move(screen - Vector2{0, 40});
    // The content has moved with the finger, so the button is still under it on release; only the
    // drag stops this from being a click.
    Release(screen - Vector2{0, 40});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(list->GetScrollOffset(), 0);
}

TEST_P(ScrollListTest, WheelScrollsByAStep) {
    world.Service<Input>().FeedPointerMove({200, 200});
    world.Service<Input>().FeedScroll(-2);
    Frame();
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 2 * list->wheelStep);
    // Five steps back from two would end at minus three, so the offset stops at 0.
    world.Service<Input>().FeedScroll(5);
    Frame();
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 0);
}

INSTANTIATE_TEST_SUITE_P(CellSizes, ScrollListTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mixed" : "Uniform"; });

} // namespace
} // namespace engine::testing
