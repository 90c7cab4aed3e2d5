// What is known of the person's age: their own statement (the sign-in
// sheet's tick box), the operating system's age signal and the device's
// region, which fixes the age of digital consent. From these comes the
// rule that refuses accounts to the person. One process-wide state under
// one mutex, kept between runs as a short text such as
// "box=over@16;country=DE".
#pragma once

#include <string>

// 0 none, 1 younger, 2 over; age: the consent age the statement was made against.
struct AgeStatement {
  int verdict;
  int age;
};

// Two letters, or a three-letter code the table does not list, upper-cased;
// empty for anything else.
std::string age_normalize_region(const char* code);
// 16 without a region, the table's age for a listed one, else 13.
int age_consent_for(const std::string& region);
void age_set_region(const char* code);
std::string age_region();
int age_consent_age();
// Refused (false, nothing changed) while a statement says younger than the
// current consent age; else the box takes the statement and true is `over`.
bool age_declare(bool over);
bool age_blocked();
int age_revision();
std::string age_state_text();
void age_restore(const char* text);
void age_reset();
// "over@16", or no statement (verdict 0, age 0) for anything else.
AgeStatement age_parse_statement(const std::string& text);
