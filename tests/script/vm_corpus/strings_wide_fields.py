# Widths and precisions past a few thousand: every field is made whole,
# through format(), str.format, % and f-strings alike.
def shape(text):
    # The length, the ends and the count of distinct characters.
    return str(len(text)) + " " + repr(text[:3]) + " " + repr(text[-3:]) + " " + str(len(set(text)))

n = 5000
print(shape(format('x', '4097')))
print(shape(format(1, '4097')))
print(shape(format(-7, '=+9000')))
print(shape(format(255, '#<6000x')))
print(shape(format('é', '*^8191')))
print(shape(format(1.5, '.5000f')))
print(shape(format(0.1, '.4500e')))
print(shape(format(2.0 / 3.0, '.5000')))
print(shape(format(1e300, ',.4200f')))
print(shape(format(0.25, '6000.4100%')))
print(shape(format('abc', '.99999999999')))
print(shape(format('abc', '7000.2')))
print(shape('{:4097}'.format(1)))
print(shape('{0:>{1}}|{0:<{1}}'.format('ab', 4500)))
print(shape('{:.5000f}'.format(2.5)))
print(shape('%4097d' % 1))
print(shape('%-6000s|' % 'left'))
print(shape('%.5000f' % 1.5))
print(shape('%09000.3f' % -2.25))
print(shape('%.4500e' % 12345.678))
print(shape('%8000.2s' % 'xyz'))
print(shape(f'{1:4097}'))
print(shape(f'{1.5:.5000f}'))
print(shape(f'{"é":é>9999}'))
print(shape(f'{n:{n}}'))
print(shape(f'{1.25:.{n}}'))
print(shape(f'{-3:0{n}d}'))
