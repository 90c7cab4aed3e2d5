# A grid kept in a dict keyed by (x, y) tuples, 120 by 120, as a game's
# level often is: six passes that read each cell's four neighbours.
W = 120
H = 120

def run():
    grid = {}
    for y in range(H):
        for x in range(W):
            grid[(x, y)] = (x * 7 + y * 13) % 10
    for rounds in range(6):
        new = {}
        for y in range(H):
            for x in range(W):
                s = grid[(x, y)]
                if x > 0:
                    s += grid[(x - 1, y)]
                if x < W - 1:
                    s += grid[(x + 1, y)]
                if y > 0:
                    s += grid[(x, y - 1)]
                if y < H - 1:
                    s += grid[(x, y + 1)]
                new[(x, y)] = s % 10
        grid = new
    return sum(grid.values()), grid[(5, 7)]
