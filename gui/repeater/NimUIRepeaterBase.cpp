/*
 * Gives each repeater a timer from the installed factory; with none installed, construction
 * throws.
 */
#include "gui/repeater/NimUIRepeaterBase.h"

#include "gui/repeater/NimUIRepeaterImp.h"
#include "gui/repeater/NimUIRepeaterImpFactory.h"

NimUIRepeaterBase::NimUIRepeaterBase() : mImp(NimUIRepeaterImpFactory::Get()->CreateRepeaterImp(this)) {}

NimUIRepeaterBase::~NimUIRepeaterBase() = default;
