/*
 * Shows a thousand-row scrolling list that recycles its cells. BuildList sets up a clipped
 * viewport holding both the list and its data source, then asks for the first load. The list
 * queries the source for counts, sizes and cells. CellForIndex refills a reused cell when there is
 * one and builds a new one otherwise.
 */
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/gallery/GalleryParts.h"

#include <string>

namespace engine::gallery {
namespace {

/// A thousand rows; every fifth is a taller "header" row, to show cells of different sizes.
class ThousandRows : public Cloneable<ThousandRows>, public ScrollListDataSource {
public:
    int CellCount() override { return 1000; }
    float CellSize(int index) override { return index % 5 == 0 ? 84.0f : 64.0f; }
    GameObject& CellForIndex(ScrollList& list, int index) override {
        GameObject* cell = list.DequeueReusableCell();
        if (!cell) {
            cell = &MakeCell(list);
        }
        // Must use the same test as CellSize, or header styling would land on rows of the ordinary
        // height.
        const bool header = index % 5 == 0;
        if (Image* back = cell->GetComponentInChildren<Image>(true)) {
            back->SetColor(header ? Color::Hex(0x3b3470)
                                  : (index % 2 ? Color::Hex(0x2a2550) : Color::Hex(0x312b5e)));
        }
        // A reused cell still carries another row's text, perhaps "Bought!", so the title, size
        // and font are written each time.
        if (Transform* label = cell->GetTransform().Find("Back/Title")) {
            if (Text* t = label->GetGameObject().GetComponent<Text>()) {
                // Rows 0, 5 and 10 become "Week 1", "Week 2" and "Week 3"; row 7 reads "Song no.
                // 7".
                t->SetText(header ? "Week " + std::to_string(index / 5 + 1)
                                  : "Song no. " + std::to_string(index));
                t->fontSize = header ? 24 : 20;
                t->font = header ? Text::BoldFont : Text::RegularFont;
            }
        }
        return *cell;
    }

private:
    GameObject& MakeCell(ScrollList& list) {
        World& world = list.GetWorld();
        GameObject& cell = CreateUiObject(world, "Cell", list.Content());
        GameObject& back = CreateUiObject(world, "Back", &cell.GetTransform(), UiPlacement::Fill(4));
        AddPanel(back, Panel, 12);
        // The title runs from 15 pixels inside the left edge to 95 short of the right. The
        // button's left edge is 92 from the right, so the two do not overlap.
        Text& title = AddLabel(world, &back.GetTransform(), "", 20, false,
                               {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 0}, {-110, 0}});
        title.alignment = HorizontalAlign::Left;
        // AddLabel names its object "Label"; both lookups by the path "Back/Title" depend on this
        // rename.
        title.GetGameObject().name = "Title";
        GameObject& buy = AddButton(world, &back.GetTransform(), "btnBuy", "Buy",
                                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {82, 40}}, Teal);
        Handle<GameObject> cellHandle(cell);
        buy.GetComponent<Button>()->onClick.AddListener([cellHandle] {
            if (GameObject* c = cellHandle.Get()) {
                if (Transform* t = c->GetTransform().Find("Back/Title")) {
                    // Changes only the text on the cell, not the data, so the row's usual title
                    // returns when the cell is next filled.
                    t->GetGameObject().GetComponent<Text>()->SetText("Bought!");
                }
            }
        });
        return cell;
    }
};

} // namespace

void BuildList(World& world, Transform* canvas) {
    GameObject& frame = CreateUiObject(world, "ListFrame", canvas, TopLeft(20, 600, 500, 340));
    Image& frameImage = AddPanel(frame, Color::Hex(0x141129).WithAlpha(0.9f), 20);
    frameImage.outlineWidth = 2;
    frameImage.outlineColor = Violet.WithAlpha(0.7f);
    GameObject& viewport = CreateUiObject(world, "SongList", &frame.GetTransform(), UiPlacement::Fill(10));
    // Clips the cells to the viewport, so partly scrolled rows are cut at its edge.
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<Image>().SetColor(Color::Clear()); // drags in gaps between cells
    ScrollList& list = viewport.AddComponent<ScrollList>();
    list.spacing = 2;
    auto& rows = viewport.AddComponent<ThousandRows>();
    // The source is a component on the same object as the list, and it must be set before
    // ReloadData asks for rows.
    list.SetDataSource(&rows);
    list.ReloadData();
}

} // namespace engine::gallery
