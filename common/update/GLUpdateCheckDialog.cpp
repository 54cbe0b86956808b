/*
 * Gives the abstract dialog its out-of-line virtual destructor, so deleting through the base
 * works.
 */
#include "common/update/GLUpdateCheckDialog.h"

GLUpdateCheckDialog::~GLUpdateCheckDialog() = default;
