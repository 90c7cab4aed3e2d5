total = 1 + \
    2 + \
    3
values = [
    1,
    2,
]
call(
    a,
    b=2,
)
if (a and
        b):
    pass
