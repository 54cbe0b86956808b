#pragma once

class NimUIWindow;

// The last step of building the editor's small dialogs: the window's size limits and content size
// come from its content's minimum size, the content is laid out, and the window comes to the front
// centred over its parent (centred across, its top at a third of the free height).
void GQXMUFitAndCenterDialog(NimUIWindow* dialog, const NimUIWindow* parent);
