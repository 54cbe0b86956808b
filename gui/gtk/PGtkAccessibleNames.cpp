#include "gui/gtk/PGtkAccessibleNames.h"

#include <gtk/gtk.h>

#include <limits>
#include <string>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace PGtkAccessibleNames {
namespace {
using NimSys::FourCharCode;

// Words set apart from a control by more than this belong to something else.
constexpr int32_t kNearest = 40;

bool HasName(GtkWidget* widget) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
  return name != nullptr && *name != '\0';
}

void Name(GtkWidget* widget, const std::string& name, GtkWidget* label) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  if (accessible == nullptr) return;
  atk_object_set_name(accessible, name.c_str());
  AtkObject* labelAccessible = label != nullptr ? gtk_widget_get_accessible(label) : nullptr;
  if (labelAccessible != nullptr) {
    atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, labelAccessible);
    atk_object_add_relationship(labelAccessible, ATK_RELATION_LABEL_FOR, accessible);
  }
}

void NameInner(GtkWidget* child, gpointer data) {
  const auto* named = static_cast<std::pair<std::string, GtkWidget*>*>(data);
  if (gtk_widget_get_can_focus(child) && !HasName(child)) Name(child, named->first, named->second);
}
bool IsChoiceList(const NimUIPane* pane) {
  const uint32_t kind = pane->GetPaneKind();
  return kind == FourCharCode("popp") || kind == FourCharCode("popu");
}

// The item a drop-down choice shows, as GTK names the choice.
std::u16string ChosenWords(NimUIPane* choice) {
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(choice);
  GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
  AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
  const char* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
  return name != nullptr ? PGtkText::FromUtf8(name) : std::u16string();
}

// A field that a row of drop-down choices leads up to ("Name" "contains" [field]) is named by the
// items they show, read from the panes that only group the field and its choices outwards: each
// level's choice just before the group on its row. The first level with words of its own ends it.
std::u16string ChoicesBefore(NimUIPane* pane) {
  constexpr int kLevels = 6;
  std::u16string words;
  NimUIPane* own = pane;
  for (int level = 0; level < kLevels && own->GetSuperPane() != nullptr; ++level, own = own->GetSuperPane()) {
    NimUIPane* super = own->GetSuperPane();
    const NimUIRect& frame = own->GetFrame();
    const int32_t middle = (frame.top + frame.bottom) / 2;
    NimUIPane* best = nullptr;
    int32_t bestDistance = kNearest + 1;
    bool ownWords = false;
    for (int32_t index = 0; index < super->CountSubPanes(); ++index) {
      NimUIPane* other = super->GetSubPane(index);
      if (other == nullptr || other == own || !other->GetVisibleFlag()) continue;
      const uint32_t kind = other->GetPaneKind();
      ownWords = ownWords || kind == FourCharCode("text") || kind == FourCharCode("labl");
      if (!IsChoiceList(other)) continue;
      const NimUIRect& place = other->GetFrame();
      if (place.top > middle || middle > place.bottom || place.right > frame.left + 2) continue;
      if (frame.left - place.right < bestDistance) {
        bestDistance = frame.left - place.right;
        best = other;
      }
    }
    const std::u16string chosen = best != nullptr ? ChosenWords(best) : std::u16string();
    if (!chosen.empty()) words = words.empty() ? chosen : chosen + u" " + words;
    if (ownWords) break;
  }
  return words;
}
}  // namespace

namespace {
// The text, label or choice title that stands for the pane on the screen, within reach: a choice's
// title just after it for a titled one, else the text just before it on its row or right above it.
NimUIPane* NearestText(NimUIPane* pane, bool titled) {
  NimUIPane* super = pane->GetSuperPane();
  if (super == nullptr) return nullptr;
  const NimUIRect& own = pane->GetFrame();
  const int32_t middle = (own.top + own.bottom) / 2;
  NimUIPane* best = nullptr;
  int32_t bestDistance = std::numeric_limits<int32_t>::max();
  for (int32_t index = 0; index < super->CountSubPanes(); ++index) {
    NimUIPane* text = super->GetSubPane(index);
    const uint32_t textKind = text != nullptr ? text->GetPaneKind() : 0;
    // The title of a choice right above a field names the field that belongs to that choice.
    const bool choice = textKind == FourCharCode("radi") || textKind == FourCharCode("chck");
    if (text == pane || (textKind != FourCharCode("text") && textKind != FourCharCode("labl") && !choice)) continue;
    if (!text->GetVisibleFlag()) continue;
    // A text that shows no words (a row's spacer) stands for nothing.
    std::u16string shown;
    text->GetTextInto(&shown);
    if (shown.empty()) continue;
    const NimUIRect& frame = text->GetFrame();
    const bool onRow = frame.top <= middle && middle <= frame.bottom;
    int32_t distance = bestDistance;
    if (choice && (titled || onRow)) {
      continue;
    } else if (titled && onRow && frame.left >= own.right - 2) {
      distance = frame.left - own.right;
    } else if (!titled && onRow && frame.right <= own.left + 2) {
      distance = own.left - frame.right;
    } else if (!titled && frame.bottom <= own.top + 2 && frame.left < own.right && frame.right > own.left) {
      // Words above the control count a little further off than words beside it.
      distance = own.top - frame.bottom + 1;
    }
    if (distance <= kNearest && distance < bestDistance) {
      bestDistance = distance;
      best = text;
    }
  }
  return best;
}

// A sentence's words end where the control stands in it; a trailing colon is not part of a name.
void TrimEnd(std::u16string* words) {
  while (!words->empty() && (words->back() == u':' || words->back() == u' ')) words->pop_back();
}
}  // namespace

void NameFromNearbyText(PGtkPaneImp* imp) {
  GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
  if (widget == nullptr || HasName(widget)) return;
  NimUIPane* pane = imp->GetPane();
  const uint32_t kind = pane->GetPaneKind();
  const bool titled = kind == FourCharCode("chck") || kind == FourCharCode("radi");
  const bool field = GTK_IS_ENTRY(widget) || GTK_IS_SCROLLED_WINDOW(widget) || GTK_IS_COMBO_BOX(widget);
  if (pane->GetSuperPane() == nullptr || (!titled && !field)) return;
  NimUIPane* best = NearestText(pane, titled);
  std::u16string words;
  if (best != nullptr) {
    best->GetTextInto(&words);
  } else if (!titled) {
    words = ChoicesBefore(pane);
  }
  TrimEnd(&words);
  if (words.empty()) return;
  PGtkPaneImp* labelImp = PGtkPaneImp::FromPane(best);
  GtkWidget* label = labelImp != nullptr ? labelImp->GetWidget() : nullptr;
  NameWithInner(widget, PGtkText::ToUtf8(words), label);
}

std::u16string WordsBefore(NimUIPane* pane) {
  constexpr int kLevels = 3;
  std::u16string words;
  for (int level = 0; level < kLevels && pane != nullptr && words.empty(); ++level, pane = pane->GetSuperPane()) {
    NimUIPane* best = NearestText(pane, false);
    NimUIPane* super = pane->GetSuperPane();
    if (best != nullptr) {
      best->GetTextInto(&words);
    } else if (super != nullptr && super->GetPaneKind() == FourCharCode("lgrp")) {
      // A titled group's title stands for what it holds.
      super->GetTextInto(&words);
    }
    TrimEnd(&words);
  }
  return words;
}

void NameWithInner(GtkWidget* widget, const std::string& name, GtkWidget* label) {
  std::pair<std::string, GtkWidget*> named{name, label};
  Name(widget, named.first, label);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), NameInner, &named);
}
}  // namespace PGtkAccessibleNames
