#pragma once

class GString;

// The product's full name as the process's version record gives it ("Corvane Quarrix Server
// Engine"), or the build's product name in a program without one; crash lines and log locations
// of the frame begin with it.
GString GQXCProductFullName();
