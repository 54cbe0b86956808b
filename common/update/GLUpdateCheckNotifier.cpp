/*
 * Gives the abstract notifier its out-of-line virtual destructor, so deleting through the base
 * works.
 */
#include "common/update/GLUpdateCheckNotifier.h"

GLUpdateCheckNotifier::~GLUpdateCheckNotifier() = default;
