// The Koch course: characters learnt at full speed one at a time, each
// lesson adding one to those before it, and the random groups a lesson is
// practised with.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace velmora {

// Every character of the course in the order it is taught: 40 of them.
std::string_view KochOrder();
// Lesson 1 teaches the first two, every later lesson one more.
constexpr int kKochLessons = 39;
// The characters of a lesson, oldest first: lesson 1 is K and M, lesson n
// holds n + 1. Lessons outside 1 to 39 are taken as the nearest one.
std::string KochCharacters(int lesson);

// Draws practice groups for one lesson. The same seed gives the same groups.
struct KochGroups {
  std::string characters;  // the lesson's, newest last
  int minLength = 1;
  int maxLength = 7;
  // The newest character is drawn this many times as often as each of the
  // others, so that it gets the practice it needs; in lesson 1 both
  // characters are new and equally likely.
  double newestWeight = 2;
  std::mt19937 random;
};

KochGroups MakeKochGroups(int lesson, std::uint32_t seed);
// A group of minLength to maxLength characters (each length equally likely).
std::string NextKochGroup(KochGroups& groups);

}  // namespace velmora
