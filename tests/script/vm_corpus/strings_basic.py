# Strings: indexing and slicing with steps and negative bounds, concatenation, repetition, membership and len.
s = "Hello, World"
print(s[0], s[-1], s[1:5], s[:5], s[7:], s[-5:], s[::2], s[::-1], s[-3:-1], s[10:100], s[5:2])
print(s[1:10:3], s[::-2], s[-1:-6:-1], len(s), len(""))
print(s + "!", "ab" * 3, 3 * "-", "" * 5)
print("é" + "ß", len("héllo"), "héllo"[1], "héllo"[::-1])
text = "a,b,,c"
print(text.split(","), text.split(",", 1), "  x  y  ".split(), "one two".split(" "))
print("-".join(["a", "b", "c"]), "".join([]), ", ".join(str(n) for n in [1, 2, 3]))
for ch in "xyz":
    print(ch, ord(ch), chr(ord(ch) + 1))
print(str(12) + str(3.5) + str(None) + str(True) + str([1, "a"]))
print(repr("it's"), repr('say "hi"'), repr("tab\there"), repr("new\nline"))
print("abc" * 0 == "", "a" < "b", "abc".upper() == "ABC")
