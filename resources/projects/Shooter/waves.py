# How Beetle Storm's waves come: where the beetles of a wave start, and how
# fast the swarm marches as the waves go on.

COLUMNS = 8
SPACING = 28


def formation(wave):
    # The start of each beetle: one more row every second wave, up to four.
    rows = min(4, 2 + wave // 2)
    places = []
    for row in range(rows):
        for col in range(COLUMNS):
            places.append([48 + col * SPACING, 20 + row * 18])
    return places


def march_speed(wave, left):
    # Faster each wave, and faster still as the swarm thins out.
    return 14 + wave * 5 + (32 - min(32, left)) * 1.5
