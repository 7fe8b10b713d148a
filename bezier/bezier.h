// bezier: conversion of nodal (Lagrange) values of high-order elements into Bernstein-Bezier
// control values, for whole meshes in single precision and per element in double precision.
#pragma once

// ---- whole-array dispatcher ---------------------------------------------------------------

// ---- one-element single-precision kernels -------------------------------------------------

// ---- one-element double-precision kernels -------------------------------------------------
