#pragma once
// What the program takes from the user's locale settings.

// The decimal separator of the user's locale: ',' when it is a comma,
// otherwise '.'.
char SystemDecimalSeparator();
