// A one-key question on the console.
//
// Part of the system's toolkit: the program itself never calls it.
#pragma once

// Prints the prompt, waits for one key and returns it, capitals as small
// letters; codes 80 to FF hex come back negative.
int prompt_key(const char* prompt);
