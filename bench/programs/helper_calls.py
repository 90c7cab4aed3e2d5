# A loop calling small helpers with keyword arguments and defaults, as
# game code does for clamping, easing and damage rules.
def clamp(value, low=0.0, high=1.0):
    if value < low:
        return low
    if value > high:
        return high
    return value

def lerp(a, b, t):
    return a + (b - a) * t

def ease(t, power=2):
    return t ** power

def damage(base, armor=0, crit=False, mult=1.5):
    amount = base - armor
    if crit:
        amount = amount * mult
    return max(amount, 1)

def run():
    total = 0.0
    hits = 0
    for i in range(10000):
        t = clamp(i / 8000.0, high=1.0)
        total += lerp(0.0, 10.0, t=ease(t))
        total += lerp(a=1.0, b=2.0, t=clamp(t - 0.5, low=0.0))
        hits += damage(10 + i % 5, armor=i % 3, crit=i % 7 == 0)
        hits += damage(4, crit=False)
    return round(total, 4), hits
