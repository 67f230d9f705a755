/*
 * Declares Canvas by name only, enough for pointers and references to it.
 */
#pragma once

class Canvas;
