/*
 * Creates a pane's drawing context over an identity base transformation; the mode argument is
 * ignored.
 */
#include "gui/drawing/NimUIDrawing.h"

#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingImp.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"

// The factory receives this object before it is fully constructed.
NimUIDrawing::NimUIDrawing(NimUIPane* pane, int32_t)
    : NimUIDrawingBase(NimUITransform::Identity(), NimUIDrawingImpFactory::Get()->CreatePaneDrawingImp(this, pane)),
      mPane(pane),
      mDrawingImp(dynamic_cast<NimUIDrawingImp*>(GetImp())) {}
