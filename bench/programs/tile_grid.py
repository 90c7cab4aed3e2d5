# A tile map as nested lists: a few steps of neighbour counting, then a
# flood fill from an open tile with an explicit stack.
W = 48
H = 32

def make_map():
    grid = []
    seed = 7
    for y in range(H):
        row = []
        for x in range(W):
            seed = (seed * 1103515245 + 12345) % 2147483648
            row.append(1 if seed % 100 < 35 else 0)
        grid.append(row)
    return grid

def neighbours(grid, x, y):
    count = 0
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dx == 0 and dy == 0:
                continue
            nx = x + dx
            ny = y + dy
            if 0 <= nx < W and 0 <= ny < H:
                count += grid[ny][nx]
    return count

def step(grid):
    new = []
    for y in range(H):
        row = []
        for x in range(W):
            n = neighbours(grid, x, y)
            if grid[y][x] == 1:
                row.append(1 if n >= 4 else 0)
            else:
                row.append(1 if n >= 5 else 0)
        new.append(row)
    return new

def flood(grid, sx, sy):
    seen = [[False] * W for _ in range(H)]
    stack = [(sx, sy)]
    filled = 0
    while stack:
        x, y = stack.pop()
        if x < 0 or y < 0 or x >= W or y >= H:
            continue
        if seen[y][x] or grid[y][x] != 0:
            continue
        seen[y][x] = True
        filled += 1
        stack.append((x + 1, y))
        stack.append((x - 1, y))
        stack.append((x, y + 1))
        stack.append((x, y - 1))
    return filled

def run():
    grid = make_map()
    for i in range(3):
        grid = step(grid)
    best = 0
    for y in range(0, H, 8):
        for x in range(0, W, 8):
            if grid[y][x] == 0:
                best = max(best, flood(grid, x, y))
    return best, sum([sum(row) for row in grid])
