#pragma once
// A recycling vertical list: a scroll view that shows a long list of rows with only as many row
// objects as fit on the screen (plus the ones scrolled half in). Rows that scroll out of sight go
// back to a pool and are handed out again, filled with another row's data.
//
//   list->dataSource = this;                       // asks for the count, sizes and filled cells
//   list->cellFactory = [](RectTransform& content) { return MakeRow(content); };
//   list->ReloadData();                            // at the top
//
//   RecyclingListCell* MyList::GetCellView(RecyclingListView& list, int dataIndex, int) {
//     auto* row = static_cast<MyRow*>(list.GetCellView());  // recycled, or made by the factory
//     row->Fill(rows_[dataIndex]);
//     return row;
//   }
//
// Rows are laid out from the top of the scroll view's content downwards (top padding, the rows
// with `spacing` between them, bottom padding); the content's height follows. The visible range is
// brought up to date whenever the content moves (after the scroll view's own late update) and
// when the data is reloaded. Scrolling within the list allocates nothing once the pool holds
// enough rows.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {

class RecyclingListView;

// One row object of a recycling list. A row keeps its object between uses; RefreshCellView is
// the row's own redraw (RefreshActiveCellViews calls it on every row in sight).
class RecyclingListCell : public Component {
 public:
  // The row of the data this object shows now, -1 while it waits in the pool.
  int dataIndex = -1;
  int cellIndex = -1;
  virtual void RefreshCellView() {}
  // Called when the row goes back to the pool (parked out of sight).
  virtual void OnCellRecycled() {}
};

class IRecyclingListDataSource {
 public:
  virtual ~IRecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingListView& list) = 0;
  // The height of a row in canvas units.
  virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
  // A filled row object for the data index: take it with list.GetCellView().
  virtual RecyclingListCell* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component {
 public:
  Weak<ScrollRect> scrollRect;  // found on this object when empty
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  // Makes a new row object under the content (the pool's source when it is empty).
  std::function<RecyclingListCell*(RectTransform& content)> cellFactory;

  // The data source, or null. A data source that is a component is forgotten when it goes.
  IRecyclingListDataSource* dataSource() const;
  void SetDataSource(IRecyclingListDataSource* source);

  // Asks the data source again for everything and shows the list at a position: 0 is the top
  // (the start), 1 the bottom.
  void ReloadData(float scrollPositionFactor = 0.0f);
  // RefreshCellView on every row in sight.
  void RefreshActiveCellViews();
  // A row object from the pool, or a new one from the factory (null without a factory). Meant
  // for the data source's GetCellView.
  RecyclingListCell* GetCellView();

  // The rows in sight, top first (a row destroyed by someone else reads as null).
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  RecyclingListCell* activeCell(int i) const { return active_[static_cast<std::size_t>(i)].get(); }
  // The first and last data index in sight (-1 when none).
  int startDataIndex() const { return start_; }
  int endDataIndex() const { return end_; }
  int numberOfCells() const { return static_cast<int>(offsets_.size()); }
  // Row objects made so far (in sight and pooled).
  int createdCellCount() const { return created_; }
  // How far the content is scrolled from the top, and how far it can be.
  float scrollPosition() const;
  float scrollSize() const;
  // Top edge of a row in the content (from the content's top, growing downwards).
  float CellOffset(int dataIndex) const;

  // Brings the rows in sight up to date with the content's position (done on its own when the
  // content moves).
  void RefreshVisible();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  ScrollRect* Scroll() const;
  float ViewHeight() const;
  void RecycleAll();
  void Recycle(RecyclingListCell* cell);
  void Place(RecyclingListCell& cell, int dataIndex) const;
  // Asks the data source for the row of a data index, placed and shown; null when it gave none.
  RecyclingListCell* Fetch(int dataIndex);
  void Listen(bool on);

  IRecyclingListDataSource* source_ = nullptr;
  Weak<Component> sourceComponent_;
  bool sourceIsComponent_ = false;
  std::vector<float> offsets_;
  std::vector<float> sizes_;
  float contentHeight_ = 0.0f;
  std::vector<Weak<RecyclingListCell>> active_;  // data indices start_ .. end_, in order
  std::vector<Weak<RecyclingListCell>> pool_;
  int start_ = -1;
  int end_ = -1;
  int created_ = 0;
  int listenerId_ = 0;
  Weak<ScrollRect> listening_;
  float lastPosition_ = -1.0f;
  float lastViewHeight_ = -1.0f;
  bool refreshing_ = false;
};

}  // namespace engine::ui
