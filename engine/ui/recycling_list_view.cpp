#include "engine/ui/recycling_list_view.h"

#include <algorithm>

namespace engine::ui {

namespace {
constexpr float kParkedY = 1.0e6f;
}  // namespace

IRecyclingListDataSource* RecyclingListView::dataSource() const {
  if (sourceIsComponent_ && !sourceComponent_) return nullptr;
  return source_;
}

void RecyclingListView::SetDataSource(IRecyclingListDataSource* source) {
  source_ = source;
  auto* component = dynamic_cast<Component*>(source);
  sourceIsComponent_ = component != nullptr;
  sourceComponent_ = component;
}

ScrollRect* RecyclingListView::Scroll() const {
  if (ScrollRect* s = scrollRect.get()) return s;
  return GetComponent<ScrollRect>();
}

float RecyclingListView::ViewHeight() const {
  ScrollRect* s = Scroll();
  RectTransform* view = s ? s->viewRect() : nullptr;
  return view ? view->rect().height : 0.0f;
}

float RecyclingListView::scrollPosition() const {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.get() : nullptr;
  return content ? content->anchoredPosition().y : 0.0f;
}

float RecyclingListView::scrollSize() const { return std::max(0.0f, contentHeight_ - ViewHeight()); }

float RecyclingListView::CellOffset(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0.0f;
  return offsets_[static_cast<std::size_t>(dataIndex)];
}

void RecyclingListView::Awake() {
  active_.reserve(16);
  pool_.reserve(16);
}

void RecyclingListView::OnEnable() { Listen(true); }

void RecyclingListView::OnDisable() { Listen(false); }

void RecyclingListView::OnDestroy() { Listen(false); }

void RecyclingListView::Listen(bool on) {
  if (ScrollRect* old = listening_.get()) old->onValueChanged.RemoveListener(listenerId_);
  listening_.reset();
  listenerId_ = 0;
  if (!on) return;
  if (ScrollRect* s = Scroll()) {
    listenerId_ = s->onValueChanged.AddListener([this](glm::vec2) { RefreshVisible(); });
    listening_ = s;
  }
}

void RecyclingListView::LateUpdate() {
  if (scrollPosition() != lastPosition_ || ViewHeight() != lastViewHeight_) RefreshVisible();
}

RecyclingListCell* RecyclingListView::GetCellView() {
  while (!pool_.empty()) {
    RecyclingListCell* cell = pool_.back().get();
    pool_.pop_back();
    if (cell && !cell->destroyRequested()) return cell;
  }
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.get() : nullptr;
  if (!cellFactory || !content) return nullptr;
  RecyclingListCell* cell = cellFactory(*content);
  if (cell) ++created_;
  return cell;
}

void RecyclingListView::Recycle(RecyclingListCell* cell) {
  if (!cell || cell->destroyRequested()) return;
  cell->dataIndex = -1;
  cell->cellIndex = -1;
  // Parked far above the content, where the viewport's mask hides it from drawing and pointers.
  // It stays active: switching objects on and off costs more than a row out of sight.
  if (auto* rect = cell->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0.0f, kParkedY});
  cell->OnCellRecycled();
  pool_.push_back(cell);
}

void RecyclingListView::RecycleAll() {
  for (const Weak<RecyclingListCell>& w : active_) Recycle(w.get());
  active_.clear();
  start_ = end_ = -1;
}

void RecyclingListView::Place(RecyclingListCell& cell, int dataIndex) const {
  auto* rect = cell.GetComponent<RectTransform>();
  if (!rect) return;
  const auto i = static_cast<std::size_t>(dataIndex);
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({0.0f, sizes_[i]});
  rect->SetAnchoredPosition({0.0f, -offsets_[i]});
}

RecyclingListCell* RecyclingListView::Fetch(int dataIndex) {
  IRecyclingListDataSource* source = dataSource();
  if (!source) return nullptr;
  RecyclingListCell* cell = source->GetCellView(*this, dataIndex, dataIndex);
  if (!cell) return nullptr;
  cell->dataIndex = dataIndex;
  cell->cellIndex = dataIndex;
  Place(*cell, dataIndex);
  if (!cell->gameObject().activeSelf()) cell->gameObject().SetActive(true);
  return cell;
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
  RecycleAll();
  IRecyclingListDataSource* source = dataSource();
  const int n = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  offsets_.resize(static_cast<std::size_t>(n));
  sizes_.resize(static_cast<std::size_t>(n));
  float y = paddingTop;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    sizes_[k] = std::max(0.0f, source->GetCellViewSize(*this, i));
    offsets_[k] = y;
    y += sizes_[k] + (i + 1 < n ? spacing : 0.0f);
  }
  contentHeight_ = y + paddingBottom;
  if (ScrollRect* s = Scroll()) {
    if (RectTransform* content = s->content.get()) {
      content->SetSizeDelta({content->sizeDelta().x, contentHeight_});
      s->StopMovement();
      const float factor = std::clamp(scrollPositionFactor, 0.0f, 1.0f);
      content->SetAnchoredPosition({content->anchoredPosition().x, factor * scrollSize()});
      s->UpdateBounds();
    }
  }
  RefreshVisible();
}

void RecyclingListView::RefreshActiveCellViews() {
  for (const Weak<RecyclingListCell>& w : active_) {
    if (RecyclingListCell* cell = w.get()) cell->RefreshCellView();
  }
}

void RecyclingListView::RefreshVisible() {
  if (refreshing_) return;
  refreshing_ = true;
  const float position = scrollPosition();
  const float height = ViewHeight();
  lastPosition_ = position;
  lastViewHeight_ = height;

  // The rows that overlap the view.
  int first = -1;
  int last = -1;
  const int n = numberOfCells();
  if (n > 0 && height > 0.0f && dataSource()) {
    const float top = position;
    const float bottom = position + height;
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), top);
    first = std::max(0, static_cast<int>(it - offsets_.begin()) - 1);
    const auto f = static_cast<std::size_t>(first);
    if (offsets_[f] + sizes_[f] <= top) ++first;
    last = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), bottom) - offsets_.begin()) - 1;
    if (first >= n || last < first) first = last = -1;
  }

  // A row destroyed behind our back: start over.
  for (const Weak<RecyclingListCell>& w : active_) {
    if (w.id() && !w.get()) {
      RecycleAll();
      break;
    }
  }

  if (first != start_ || last != end_) {
    if (first < 0 || start_ < 0 || first > end_ || last < start_) {
      RecycleAll();
      for (int i = first; first >= 0 && i <= last; ++i) active_.push_back(Fetch(i));
    } else {
      // Drop what left at either end, then fetch what came in.
      int dropFront = first - start_;
      for (int k = 0; k < dropFront; ++k) Recycle(active_[static_cast<std::size_t>(k)].get());
      if (dropFront > 0) active_.erase(active_.begin(), active_.begin() + dropFront);
      int dropBack = end_ - last;
      for (int k = 0; k < dropBack; ++k) {
        Recycle(active_.back().get());
        active_.pop_back();
      }
      const int oldStart = std::max(start_, first);
      const int oldEnd = std::min(end_, last);
      for (int i = oldStart - 1; i >= first; --i) active_.insert(active_.begin(), Fetch(i));
      for (int i = oldEnd + 1; i <= last; ++i) active_.push_back(Fetch(i));
    }
    start_ = first;
    end_ = last;
  }
  refreshing_ = false;
}

}  // namespace engine::ui
