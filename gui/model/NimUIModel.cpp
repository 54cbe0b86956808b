/*
 * Announces a change of the whole model as a message without a parameter.
 */
#include "gui/model/NimUIModel.h"

void NimUIModel::BroadcastModelChanged() { BroadcastMessage(kModelChanged, nullptr); }
