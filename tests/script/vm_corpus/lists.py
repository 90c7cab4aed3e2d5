# Lists: building, indexing, slicing and slice assignment, methods, sorting, copying and nesting.
xs = [5, 3, 8, 1]
xs.append(9)
xs.extend([2, 7])
xs.insert(0, 4)
xs.insert(100, 6)
print(xs, len(xs), xs[2], xs[-2], xs[1:4], xs[::-1], xs[::3])
print(xs.pop(), xs.pop(0), xs, xs.index(8), xs.count(3))
xs.remove(8)
xs.reverse()
print(xs)
xs.sort()
print(xs, sorted(xs, reverse=True), xs + [0], [0] * 3, [[1]] * 2)
xs[1:3] = [10, 20, 30]
print(xs)
del xs[0]
del xs[1:3]
print(xs, 10 in xs, 11 in xs)
ys = xs.copy()
ys[0] = -1
print(xs[0] != ys[0], xs == xs.copy(), xs is not ys)
grid = [[r * 3 + c for c in range(3)] for r in range(3)]
print(grid, grid[1][2], [row[0] for row in grid])
grid[0][0] = 99
print(grid[0])
words = ["pear", "Fig", "apple", "date"]
words.sort(key=len)
print(words)
words.sort(key=lambda w: w.lower())
print(words)
print(list("abc"), list(range(3)), list((1, 2)), [] == list())
xs.clear()
print(xs, len(xs))
