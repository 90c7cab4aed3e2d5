def add(a, b=2):
    """Adds two numbers."""
    return a + b


def typed(x: int, y: float = 1.0) -> float:
    return x * y


def outer():
    count = 0

    def inner():
        return count + 1

    return inner


def nothing():
    return


def pair():
    return 1, 2


print(add(1), add(1, b=3), typed(2), sep=", ", end="\n")
