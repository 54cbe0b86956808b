/*
 * Keeps one record per segment and turns the records into GTK buttons inside one pane box. Setting
 * a label or image stores it and runs Layout, which makes missing or outdated buttons, restores
 * their state and spreads them over the width. Enabled and selected go straight to an existing
 * button through ApplyState, which raises mApplying so that clicks GTK emits for changes by
 * program are not reported. Clicks by the user arrive in HandleClicked, which updates the record
 * and then hands the hit to the pane.
 */
#include "gui/gtk/controls/PGtkPaneSegmentedButtonImp.h"

#include <algorithm>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

namespace {
// A pixbuf of the image's pixels (straight RGBA), null for an image without pixels.
GdkPixbuf* PixbufOf(const NimUIDrawingImage& image) {
  const int32_t width = image.GetWidth();
  const int32_t height = image.GetHeight();
  const int32_t format = image.GetFormat();
  if (width <= 0 || height <= 0 || format == NimUIDrawingImage::kFormatNone) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const int32_t bytes = NimUIDrawingImage::BytesPerPixel(format);
  for (int32_t y = 0; y < height; ++y) {
    // Rows on either side can carry padding, so each row start is computed from that side's own
    // row length, not from the width times the pixel size.
    const uint8_t* in = image.GetPixels() + static_cast<size_t>(y) * static_cast<size_t>(image.GetRowBytes());
    guchar* row = out + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int32_t x = 0; x < width; ++x, in += bytes, row += 4) {
      if (format == NimUIDrawingImage::kFormatRGB) {
        row[0] = in[0], row[1] = in[1], row[2] = in[2], row[3] = 255;
        continue;
      }
      // The formats other than RGB store alpha first and the colours after it, while a pixbuf
      // wants alpha last.
      const uint8_t alpha = in[0];
      // Premultiplied colours are divided back out; a transparent pixel keeps black.
      const auto straight = [&](uint8_t c) {
        if (format != NimUIDrawingImage::kFormatPremultipliedARGB || alpha == 0) return c;
        // With alpha 128 a stored 64 becomes 64 * 255 / 128 = 127. The cap catches a colour larger
        // than its alpha: 200 with alpha 100 gives 510, which would wrap around in a byte.
        return static_cast<uint8_t>(std::min(255, c * 255 / alpha));
      };
      row[0] = straight(in[1]), row[1] = straight(in[2]), row[2] = straight(in[3]), row[3] = alpha;
    }
  }
  return pixbuf;
}
}  // namespace

void PGtkPaneSegmentedButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  mRect = rect;
  CreateBox(superPane, rect);
}

PGtkPaneSegmentedButtonImp::~PGtkPaneSegmentedButtonImp() {
  // The click handlers carry this object as their data, so they have to be disconnected before it
  // goes.
  for (Segment& segment : mSegments) DropButton(segment);
}

// Grows the list on demand: At(3) on an empty list makes segments 0 to 3 with default values. The
// index must not be negative. Growing can move the records, so a reference from an earlier call
// must not be used after a call that may add segments.
PGtkPaneSegmentedButtonImp::Segment& PGtkPaneSegmentedButtonImp::At(int32_t index) {
  while (GetSegmentCount() <= index) mSegments.emplace_back();
  return mSegments[static_cast<size_t>(index)];
}

GtkWidget* PGtkPaneSegmentedButtonImp::GetSegmentWidget(int32_t index) const {
  return Has(index) ? mSegments[static_cast<size_t>(index)].button : nullptr;
}

void PGtkPaneSegmentedButtonImp::SetSegmentLabel(int32_t index, const std::u16string& text) {
  At(index).label = text;
  Layout();
}

void PGtkPaneSegmentedButtonImp::SetSegmentImage(int32_t index, NimUIDrawingImage* image) {
  // The pointer is kept without a copy of the pixels, and MakeButton reads them again whenever the
  // button is rebuilt, so the image must stay valid while the segment holds it.
  At(index).image = image;
  Layout();
  ApplyImage(At(index));
}

void PGtkPaneSegmentedButtonImp::SetSegmentKind(int32_t index, int32_t kind) {
  At(index).kind = kind;
  // The native button of the new kind comes with the next layout.
}

void PGtkPaneSegmentedButtonImp::SetSegmentEnabled(int32_t index, bool enabled) {
  if (!Has(index)) return;
  Segment& segment = mSegments[static_cast<size_t>(index)];
  segment.enabled = enabled;
  ApplyState(segment);
}

void PGtkPaneSegmentedButtonImp::SetSegmentSelected(int32_t index, bool selected) {
  if (!Has(index)) return;
  Segment& segment = mSegments[static_cast<size_t>(index)];
  segment.selected = selected;
  ApplyState(segment);
}

bool PGtkPaneSegmentedButtonImp::IsSegmentEnabled(int32_t index) const {
  return Has(index) && mSegments[static_cast<size_t>(index)].enabled;
}

bool PGtkPaneSegmentedButtonImp::IsSegmentSelected(int32_t index) const {
  if (!Has(index)) return false;
  const Segment& segment = mSegments[static_cast<size_t>(index)];
  // The live button is asked first: when a change by program makes GTK release another radio of
  // the group, HandleClicked returns early and that segment's stored flag is not updated.
  if (segment.button != nullptr && GTK_IS_TOGGLE_BUTTON(segment.button)) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(segment.button)) != FALSE;
  }
  return segment.selected;
}

void PGtkPaneSegmentedButtonImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  mRect = rect;
  Layout();
}

void PGtkPaneSegmentedButtonImp::GetBestRect(NimUIRect* rect) const {
  int32_t width = 1;
  int32_t height = 0;
  for (const Segment& segment : mSegments) {
    const NimUIRect natural = PGtkControlSupport::NaturalRect(segment.button);
    width += natural.Width();
    height = std::max(height, natural.Height());
  }
  *rect = NimUIRect{0, 0, height, width};
}

// Makes the button for the segment's current kind and records it. A null radioLeader starts a new
// radio group, otherwise the button joins the leader's group. Layout calls this with the box
// present and restores the enabled and selected state afterwards.
GtkWidget* PGtkPaneSegmentedButtonImp::MakeButton(Segment& segment, GtkWidget* radioLeader) {
  GtkWidget* button = nullptr;
  if (segment.kind == kRadio) {
    button = radioLeader == nullptr ? gtk_radio_button_new(nullptr)
                                    : gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(radioLeader));
    gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(button), FALSE);
  } else if (segment.kind == kCheck || segment.kind == kCheck + 1) {
    button = gtk_toggle_button_new();
  } else {
    button = gtk_button_new();
  }
  // This reference is held in addition to the one of the container, so the pointer stays valid
  // even if the box is destroyed first. DropButton gives it back.
  segment.button = GTK_WIDGET(g_object_ref_sink(button));
  segment.builtKind = segment.kind;
  g_signal_connect(button, "clicked", G_CALLBACK(HandleClicked), this);
  AdoptInnerWidget(button);
  // The position is provisional; Layout sets the real one once all the labels are in place and can
  // be measured.
  PGtkPaneBoxPlace(GetWidget(), button, 0, 0, 1, 1);
  gtk_widget_show(button);
  ApplyImage(segment);
  return button;
}

void PGtkPaneSegmentedButtonImp::DropButton(Segment& segment) {
  if (segment.button == nullptr) return;
  // Disconnected before the removal, so that nothing emitted while the button is taken down can
  // reach this object.
  g_signal_handlers_disconnect_matched(segment.button, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  GtkWidget* parent = gtk_widget_get_parent(segment.button);
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), segment.button);
  g_object_unref(segment.button);
  segment.button = nullptr;
  segment.builtKind = -1;
}

void PGtkPaneSegmentedButtonImp::ApplyState(Segment& segment) {
  if (segment.button == nullptr) return;
  // Changing the active state makes GTK emit "clicked". A counter instead of a flag keeps the
  // guard up until the outermost of nested calls has finished.
  ++mApplying;
  gtk_widget_set_sensitive(segment.button, segment.enabled);
  if (GTK_IS_TOGGLE_BUTTON(segment.button)) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(segment.button), segment.selected);
  }
  --mApplying;
}

void PGtkPaneSegmentedButtonImp::ApplyImage(Segment& segment) {
  if (segment.button == nullptr || segment.image == nullptr) return;
  GdkPixbuf* pixbuf = PixbufOf(*segment.image);
  if (pixbuf == nullptr) return;
  gtk_button_set_image(GTK_BUTTON(segment.button), gtk_image_new_from_pixbuf(pixbuf));
  gtk_button_set_always_show_image(GTK_BUTTON(segment.button), TRUE);
  // The image widget holds its own reference to the pixbuf, so the one from PixbufOf is released
  // here.
  g_object_unref(pixbuf);
}

void PGtkPaneSegmentedButtonImp::Layout() {
  GtkWidget* box = GetWidget();
  if (box == nullptr || mSegments.empty()) return;
  // Buttons of a changed kind, and the radio groups, are made again in order.
  GtkWidget* radioLeader = nullptr;
  bool regroup = false;
  for (Segment& segment : mSegments) {
    // A rebuilt button can change the group of each radio after it, so those are rebuilt too. If
    // the middle one of three radios becomes a push segment, the first stays, the second is
    // replaced, and the third is made anew with no leader and starts its own group.
    if (segment.builtKind != segment.kind || (segment.kind == kRadio && regroup)) {
      DropButton(segment);
      regroup = true;
    }
    if (segment.button == nullptr) {
      MakeButton(segment, segment.kind == kRadio ? radioLeader : nullptr);
      ApplyState(segment);
    }
    if (segment.kind == kRadio) {
      if (radioLeader == nullptr) radioLeader = segment.button;
    } else if (segment.kind == kPush) {
      // Only a push segment ends a radio run; a check segment between two radios leaves them in
      // one group.
      radioLeader = nullptr;
    }
    gtk_button_set_label(GTK_BUTTON(segment.button), PGtkText::ToUtf8(segment.label).c_str());
    g_object_set_data(G_OBJECT(segment.button), "qx-command-id", GINT_TO_POINTER(segment.commandID));
  }
  const int32_t width = mRect.Width();
  const int32_t height = mRect.Height();
  int32_t sum = 0;
  for (const Segment& segment : mSegments) sum += PGtkControlSupport::NaturalRect(segment.button).Width();
  // The division drops the remainder and goes negative when the room is short. Natural widths 40,
  // 50 and 60 in 200 give 50 / 3 = 16, so the segments get 56, 66 and 76 and 2 pixels stay free at
  // the right. In 120 the share is -10 and they get 30, 40 and 50.
  const int32_t extra = (width - sum) / static_cast<int32_t>(mSegments.size());
  int32_t x = 0;
  for (const Segment& segment : mSegments) {
    const int32_t segmentWidth = std::max(1, PGtkControlSupport::NaturalRect(segment.button).Width() + extra);
    PGtkPaneBoxPlace(box, segment.button, x, 0, segmentWidth, std::max(1, height));
    x += segmentWidth;
  }
}

void PGtkPaneSegmentedButtonImp::HandleClicked(GtkButton* button, gpointer data) {
  auto* self = static_cast<PGtkPaneSegmentedButtonImp*>(data);
  if (self->mApplying > 0) return;
  for (size_t i = 0; i < self->mSegments.size(); ++i) {
    Segment& segment = self->mSegments[i];
    if (segment.button != GTK_WIDGET(button)) continue;
    const bool active = GTK_IS_TOGGLE_BUTTON(button) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button));
    // The radio segment that lost its place to the clicked one is clicked by GTK as well.
    if (segment.kind == kRadio && !active) {
      segment.selected = false;
      return;
    }
    // GTK has already switched a toggle button when this handler runs, so the new state can be
    // read from it. A push segment gives false here, and a check segment reports a hit both when
    // it goes on and when it goes off.
    segment.selected = active;
    NimUIHitRecord hit;
    hit.item = static_cast<int32_t>(i);
    // The record is updated first, so the pane's action sees the new selection. The action may
    // change the segments, so nothing in the list is touched after it.
    self->GetPane()->DoHitAction(hit);
    return;
  }
}
