#pragma once

#include <pthread.h>

// The entry function of a thread started with GStartThread.
using GThreadEntry = void (*)(void* argument);
using GThreadHandle = pthread_t;

// Runs the entry function with the argument on a new thread with the default stack size. Nothing
// waits for the thread: it is detached, and the handle serves to recognise it. When the thread
// cannot be created, raises GSimpleException 40253 (no resources or too many threads), 40254
// (invalid argument), 40255 (permission denied) or 40256 (any other reason). The base library
// creates threads only here.
GThreadHandle GStartThread(GThreadEntry entry, void* argument);
