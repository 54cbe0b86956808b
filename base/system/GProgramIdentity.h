#pragma once

// The names by which one program of the product knows itself. The build generates the identity of
// each program (qx_program_identity in cmake/QxHelpers.cmake) from the one table of programs in
// cmake/QxPrograms.cmake, so that names and module codes are never typed into the code twice.
struct GProgramIdentity {
  const char* longName;         // "Corvane Quarrix Server Engine"
  const char* applicationName;  // "Corvane Quarrix Server", the same in every program
  const char* programName;      // "QuarrixServerEngine"
  const char* crypticName;      // the program name again
  const char* moduleCode;       // "QXE": begins the names of the program's dumped string files
  const char* productCode;      // the product's two letters, the same in every program
};

// Defined by the source the build generates for each program; a program that has no identity
// does not link.
const GProgramIdentity& GGetProgramIdentity();
